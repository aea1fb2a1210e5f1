#include "framework/FrameworkStrings.h"

#include <cstring>

#include "base/mbstring.h"
#include "framework/FrameworkIds.h"

namespace {

struct FrameworkText {
  UINT nID;
  const char* lpszText;
};

const FrameworkText kTexts[] = {
    {AFX_IDS_UNTITLED, "無題"},
    {AFX_IDP_ASK_TO_SAVE, "%1 への変更を保存しますか?"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "ファイルを開けませんでした。"},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "ファイルを保存できませんでした。"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "新しいドキュメントを作成できませんでした。"},
    {AFX_IDP_INVALID_FILENAME, "ファイル名が正しくありません。"},
    {AFX_IDP_FAILED_INVALID_FORMAT, "%1 は予期しない形式のファイルです。"},
    {AFX_IDP_FAILED_INVALID_PATH,
     "%1\nこのファイルが見つかりません。\nパスとファイル名が正しいか確認してください。"},
    {AFX_IDP_FAILED_DISK_FULL, "ディスクがいっぱいです。"},
    // The file system locks no file against other programs: a refused access is a
    // matter of permissions.
    {AFX_IDP_FAILED_ACCESS_READ, "%1 へのアクセスが拒否されました。"},
    {AFX_IDP_FAILED_ACCESS_WRITE, "%1 に書き込めません。読み取り専用か、アクセスが拒否されました。"},
    {AFX_IDP_FAILED_MEMORY_ALLOC, "メモリが不足しています。"},
    {AFX_IDP_INTERNAL_FAILURE, "内部エラーが発生しました。"},
    {AFX_IDP_COMMAND_FAILURE, "コマンドを実行できませんでした。"},
    {AFX_IDS_OPENFILE, "開く"},
    {AFX_IDS_SAVEFILE, "名前を付けて保存"},
    {AFX_IDS_SAVEFILECOPY, "コピーを保存"},
    {AFX_IDS_ALLFILTER, "すべてのファイル (*.*)"},
};

void ReplaceArgument(CString& rString, LPCTSTR lpszMark, LPCTSTR lpszValue) {
  // A NULL value leaves the mark standing in the text.
  if (lpszValue != nullptr) rString.Replace(lpszMark, lpszValue);
}

}  // namespace

BOOL AfxLoadFrameworkString(UINT nID, CString& rString) {
  if (rString.LoadString(nID)) return TRUE;
  for (const FrameworkText& text : kTexts) {
    if (text.nID == nID) {
      rString = text.lpszText;
      return TRUE;
    }
  }
  // Clears the result, so formatting an unknown id gives an empty string and not the caller's old
  // text.
  rString.Empty();
  return FALSE;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) {
  AfxLoadFrameworkString(nIDS, rString);
  ReplaceArgument(rString, "%1", lpsz1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
  AfxLoadFrameworkString(nIDS, rString);
  ReplaceArgument(rString, "%1", lpsz1);
  ReplaceArgument(rString, "%2", lpsz2);
}

BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep) {
  rString.Empty();
  if (lpszFullString == nullptr) return FALSE;
  size_t nLen = std::strlen(lpszFullString);
  size_t nStart = 0;
  // Going through unsigned char keeps a separator above 0x7F from being sign-extended into a huge
  // value.
  const unsigned int ch = static_cast<unsigned char>(chSep);
  // Skips one separator per step. In "A\nB\nC" split at '\n', part 1 starts at 2 and ends at 3,
  // giving "B"; part 3 runs out of separators and returns FALSE.
  while (iSubString-- > 0) {
    ptrdiff_t nSep = mbcs::FindChar(lpszFullString, nLen, ch, nStart);
    if (nSep < 0) return FALSE;
    nStart = static_cast<size_t>(nSep) + 1;
  }
  ptrdiff_t nEnd = mbcs::FindChar(lpszFullString, nLen, ch, nStart);
  size_t nEndPos = nEnd < 0 ? nLen : static_cast<size_t>(nEnd);
  rString = CString(lpszFullString + nStart, static_cast<int>(nEndPos - nStart));
  return TRUE;
}
