#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/CommandLineInfo.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/RecentFileList.h"
#include "framework/SingleDocTemplate.h"
#include "framework/View.h"
#include "framework/WinApp.h"

namespace {

namespace fs = std::filesystem;

const int kYes = 6, kNo = 7, kCancel = 2;  // the message box answers

class TempDir {
 public:
  TempDir() {
    char templ[] = "/tmp/fwdoc-XXXXXX";
    m_path = ::mkdtemp(templ);
  }
  ~TempDir() {
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(m_path);
  }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The document's whole contents: one text in the archive's string record.
class TextDoc : public CDocument {
  DECLARE_DYNCREATE(TextDoc)

 public:
  CString m_strText;
  int nDeleteContents = 0;
  int nNewDocument = 0;
  BOOL bFailStore = FALSE;

  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_strText;
      if (bFailStore) AfxThrowArchiveException(CArchiveException::generic);
    } else {
      ar >> m_strText;
    }
  }
  void DeleteContents() override {
    ++nDeleteContents;
    m_strText.Empty();
  }
  BOOL OnNewDocument() override {
    ++nNewDocument;
    if (!CDocument::OnNewDocument()) return FALSE;
    m_strText = "new";
    return TRUE;
  }
};

IMPLEMENT_DYNCREATE(TextDoc, CDocument)

// The file bytes of a document holding text.
std::string FileOf(const std::string& text) {
  return std::string(1, static_cast<char>(text.size())) + text;
}

// Answers message boxes from a script and names files as a test says.
class DocApp : public CWinApp {
 public:
  DocApp() : CWinApp("Quillet") {}
  std::vector<std::string> prompts;
  std::deque<int> answers;
  std::string strPromptedName;  // what DoPromptFileName was offered
  std::string strChosenName;    // what it answers; empty: the user cancels
  int nPrompts = 0;

  int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override {
    prompts.emplace_back(lpszPrompt);
    if (answers.empty()) return kCancel;
    int nAnswer = answers.front();
    answers.pop_front();
    return nAnswer;
  }
  BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) override {
    ++nPrompts;
    strPromptedName = static_cast<LPCTSTR>(fileName);
    if (strChosenName.empty()) return FALSE;
    fileName = strChosenName.c_str();
    return TRUE;
  }
};

class FrameworkDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pDoc = new TextDoc;
    m_pDoc->m_bAutoDelete = FALSE;
  }
  void TearDown() override { delete m_pDoc; }

  DocApp m_app;
  TempDir m_dir;
  TextDoc* m_pDoc = nullptr;
};

TEST_F(FrameworkDoc, ASaveWritesTheFileThroughATemporaryOneAndLeavesNoneBehind) {
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  m_pDoc->m_strText = "abc";
  m_pDoc->SetModifiedFlag();
  EXPECT_TRUE(m_pDoc->DoSave(path.c_str()));
  EXPECT_EQ(ReadFile(path), FileOf("abc"));
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_FALSE(m_pDoc->IsModified());
  EXPECT_STREQ(m_pDoc->GetPathName(), path.c_str());
  EXPECT_STREQ(m_pDoc->GetTitle(), "history.qlt");
  EXPECT_TRUE(m_app.prompts.empty());
}

TEST_F(FrameworkDoc, ASaveThatCannotWriteItsTemporaryFileLeavesTheOldFileAndTheChanges) {
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  fs::create_directory(path + ".tmp");
  m_pDoc->m_strText = "new text";
  m_pDoc->SetModifiedFlag();
  EXPECT_FALSE(m_pDoc->DoSave(path.c_str()));
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  EXPECT_TRUE(fs::is_directory(path + ".tmp"));
  EXPECT_TRUE(m_pDoc->IsModified());
  EXPECT_TRUE(m_pDoc->GetPathName().IsEmpty());
  ASSERT_EQ(m_app.prompts.size(), 1u);
}

TEST_F(FrameworkDoc, ASaveThatFailsWhileWritingLeavesTheOldFileAndTheChanges) {
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  m_pDoc->m_strText = "new text";
  m_pDoc->bFailStore = TRUE;
  m_pDoc->SetModifiedFlag();
  EXPECT_FALSE(m_pDoc->OnSaveDocument(path.c_str()));
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_TRUE(m_pDoc->IsModified());
  EXPECT_EQ(m_app.prompts, (std::vector<std::string>{"ファイルを保存できませんでした。"}));
}

TEST_F(FrameworkDoc, OpeningReadsTheFileAndAFailureSaysWhy) {
  std::string good = m_dir / "good.qlt";
  std::string cut = m_dir / "cut.qlt";
  WriteFile(good, FileOf("loaded"));
  WriteFile(cut, std::string("\x10" "a", 2));  // claims 16 bytes, holds one

  m_pDoc->SetModifiedFlag();
  EXPECT_TRUE(m_pDoc->OnOpenDocument(good.c_str()));
  EXPECT_STREQ(m_pDoc->m_strText, "loaded");
  EXPECT_FALSE(m_pDoc->IsModified());

  // A file that is not there: nothing of the document is touched.
  int nDeletes = m_pDoc->nDeleteContents;
  EXPECT_FALSE(m_pDoc->OnOpenDocument((m_dir / "missing.qlt").c_str()));
  EXPECT_EQ(m_pDoc->nDeleteContents, nDeletes);
  EXPECT_STREQ(m_pDoc->m_strText, "loaded");
  ASSERT_EQ(m_app.prompts.size(), 1u);
  EXPECT_NE(m_app.prompts[0].find("missing.qlt"), std::string::npos);

  // A file cut short: the contents are deleted, the document stays modified.
  EXPECT_FALSE(m_pDoc->OnOpenDocument(cut.c_str()));
  EXPECT_GT(m_pDoc->nDeleteContents, nDeletes);
  EXPECT_TRUE(m_pDoc->m_strText.IsEmpty());
  EXPECT_TRUE(m_pDoc->IsModified());
  ASSERT_EQ(m_app.prompts.size(), 2u);
  EXPECT_EQ(m_app.prompts[1], "cut.qlt は予期しない形式のファイルです。");
}

TEST_F(FrameworkDoc, SaveModifiedAsksAboutChangesAndActsOnTheAnswer) {
  EXPECT_TRUE(m_pDoc->SaveModified());
  EXPECT_TRUE(m_app.prompts.empty());

  m_pDoc->SetTitle("無題");
  m_pDoc->SetModifiedFlag();
  m_app.answers = {kCancel, kNo};
  EXPECT_FALSE(m_pDoc->SaveModified());
  EXPECT_TRUE(m_pDoc->SaveModified());
  EXPECT_EQ(m_app.prompts, (std::vector<std::string>{"無題 への変更を保存しますか?",
                                                     "無題 への変更を保存しますか?"}));
  EXPECT_TRUE(m_pDoc->IsModified());

  // Yes on an untitled document asks for a name, then saves under it.
  std::string path = m_dir / "saved.qlt";
  m_app.strChosenName = path;
  m_app.answers = {kYes};
  EXPECT_TRUE(m_pDoc->SaveModified());
  EXPECT_EQ(m_app.nPrompts, 1);
  EXPECT_FALSE(m_pDoc->IsModified());
  EXPECT_STREQ(m_pDoc->GetPathName(), path.c_str());
  EXPECT_TRUE(fs::exists(path));

  // A named document's prompt names its file.
  m_pDoc->SetModifiedFlag();
  m_app.prompts.clear();
  m_app.answers = {kNo};
  m_pDoc->SaveModified();
  EXPECT_EQ(m_app.prompts, (std::vector<std::string>{"saved.qlt への変更を保存しますか?"}));
}

TEST_F(FrameworkDoc, SavingAReadOnlyOrUntitledFileAsksForANameFirst) {
  CSingleDocTemplate* pTemplate =
      new CSingleDocTemplate(1, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(CFrameWnd), nullptr);
  pTemplate->m_strDocStrings = "Quillet\n\nQuillet\nQuillet (*.qlt)\n.qlt\nQuillet.Document\nQuillet";
  m_app.AddDocTemplate(pTemplate);
  pTemplate->AddDocument(m_pDoc);
  m_pDoc->SetTitle("無題");
  // Cancelled: nothing is saved.
  EXPECT_FALSE(m_pDoc->DoFileSave());
  EXPECT_EQ(m_app.strPromptedName, "無題.qlt");

  std::string path = m_dir / "locked.qlt";
  WriteFile(path, FileOf("old"));
  m_pDoc->SetPathName(path.c_str(), FALSE);
  ::chmod(path.c_str(), 0444);
  m_app.strChosenName = m_dir / "copy.qlt";
  EXPECT_TRUE(m_pDoc->DoFileSave());
  EXPECT_EQ(m_app.nPrompts, 2);
  EXPECT_EQ(m_app.strPromptedName, path);
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  EXPECT_TRUE(fs::exists(m_dir / "copy.qlt"));
  pTemplate->RemoveDocument(m_pDoc);
}

TEST_F(FrameworkDoc, ThePathNameIsFullTheTitleIsTheFileAndTheFileBecomesRecent) {
  m_app.LoadStdProfileSettings(4);
  std::string path = m_dir / "a.qlt";
  m_pDoc->SetPathName(path.c_str());
  EXPECT_STREQ(m_pDoc->GetPathName(), path.c_str());
  EXPECT_STREQ(m_pDoc->GetTitle(), "a.qlt");
  EXPECT_STREQ((*m_app.m_pRecentFileList)[0], path.c_str());
  m_pDoc->SetPathName((m_dir / "b.qlt").c_str(), FALSE);
  EXPECT_STREQ((*m_app.m_pRecentFileList)[0], path.c_str());
}

class NoteView : public CView {
 public:
  std::vector<LPARAM> hints;
  void OnDraw(CDC*) override {}
  void OnUpdate(CView*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
};

TEST_F(FrameworkDoc, UpdatesGoToEveryViewButTheSender) {
  NoteView a, b, c;
  for (NoteView* pView : {&a, &b, &c}) m_pDoc->AddView(pView);
  EXPECT_EQ(a.GetDocument(), m_pDoc);
  m_pDoc->UpdateAllViews(&b, 5);
  EXPECT_EQ(a.hints, (std::vector<LPARAM>{5}));
  EXPECT_TRUE(b.hints.empty());
  EXPECT_EQ(c.hints, (std::vector<LPARAM>{5}));
  m_pDoc->RemoveView(&b);
  m_pDoc->UpdateAllViews(nullptr, 6);
  EXPECT_TRUE(b.hints.empty());
  EXPECT_EQ(c.hints, (std::vector<LPARAM>{5, 6}));
  EXPECT_EQ(b.GetDocument(), nullptr);
  for (NoteView* pView : {&a, &c}) m_pDoc->RemoveView(pView);
}

TEST(FrameworkDocTemplate, TheTemplateStringHasSevenPartsAndTheExtensionDecidesTheMatch) {
  CSingleDocTemplate tmpl(1, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(CFrameWnd), nullptr);
  tmpl.m_strDocStrings = "Quillet\nHistory\nQuillet\nQuillet (*.qlt)\n.qlt\nQuillet.Document\nQuillet 履歴";
  const struct {
    CDocTemplate::DocStringIndex index;
    const char* want;
  } parts[] = {{CDocTemplate::windowTitle, "Quillet"},          {CDocTemplate::docName, "History"},
               {CDocTemplate::fileNewName, "Quillet"},          {CDocTemplate::filterName, "Quillet (*.qlt)"},
               {CDocTemplate::filterExt, ".qlt"},               {CDocTemplate::regFileTypeId, "Quillet.Document"},
               {CDocTemplate::regFileTypeName, "Quillet 履歴"}};
  for (const auto& part : parts) {
    CString strPart;
    EXPECT_TRUE(tmpl.GetDocString(strPart, part.index));
    EXPECT_STREQ(strPart, part.want);
  }
  CDocument* pMatch = nullptr;
  EXPECT_EQ(tmpl.MatchDocType("/x/a.QLT", pMatch), CDocTemplate::yesAttemptNative);
  EXPECT_EQ(tmpl.MatchDocType("/x/a.txt", pMatch), CDocTemplate::yesAttemptForeign);
  TextDoc* pDoc = new TextDoc;
  tmpl.AddDocument(pDoc);
  pDoc->SetPathName("/x/open.qlt", FALSE);
  EXPECT_EQ(tmpl.MatchDocType("/x/open.qlt", pMatch), CDocTemplate::yesAlreadyOpen);
  EXPECT_EQ(pMatch, pDoc);
  delete pDoc;
  EXPECT_EQ(tmpl.m_pOnlyDoc, nullptr);
}

// A frame made without resources, so the template's whole cycle runs without any.
class PlainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(PlainFrame)

 public:
  BOOL LoadFrame(UINT, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override {
    m_strTitle = "Quillet";
    return Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext);
  }
};

IMPLEMENT_DYNCREATE(PlainFrame, CFrameWnd)

class PlainView : public CView {
  DECLARE_DYNCREATE(PlainView)

 public:
  int nInitialUpdates = 0;
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override { ++nInitialUpdates; }
};

IMPLEMENT_DYNCREATE(PlainView, CView)

class FrameworkDocSingle : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    m_pTemplate = new CSingleDocTemplate(1, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(PlainFrame),
                                         RUNTIME_CLASS(PlainView));
    m_pTemplate->m_strDocStrings = "Quillet\n\nQuillet\nQuillet (*.qlt)\n.qlt\nQuillet.Document\nQuillet";
    m_app.AddDocTemplate(m_pTemplate);
  }
  void TearDown() override {
    if (CWnd* pMain = m_app.m_pMainWnd) {
      m_app.m_pMainWnd = nullptr;
      pMain->DestroyWindow();
    }
    testwin::DestroyAll();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  TextDoc* OnlyDoc() { return static_cast<TextDoc*>(m_pTemplate->m_pOnlyDoc); }
  CString MainTitle() {
    CString strTitle;
    m_app.m_pMainWnd->GetWindowText(strTitle);
    return strTitle;
  }

  DocApp m_app;
  TempDir m_dir;
  CSingleDocTemplate* m_pTemplate = nullptr;
};

TEST_F(FrameworkDocSingle, FileNewMakesTheDocumentFrameAndViewOnceAndReusesThem) {
  CCommandLineInfo info;
  EXPECT_TRUE(m_app.ProcessShellCommand(info));
  TextDoc* pDoc = OnlyDoc();
  ASSERT_NE(pDoc, nullptr);
  ASSERT_NE(m_app.m_pMainWnd, nullptr);
  CFrameWnd* pFrame = static_cast<CFrameWnd*>(m_app.m_pMainWnd);
  PlainView* pView = static_cast<PlainView*>(pFrame->GetActiveView());
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->GetDocument(), pDoc);
  EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
  EXPECT_EQ(pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(pView->nInitialUpdates, 1);
  EXPECT_TRUE(pFrame->IsWindowVisible());
  EXPECT_STREQ(MainTitle(), "無題 - Quillet");
  EXPECT_EQ(pDoc->nNewDocument, 1);

  // The second new document is the same object, asked about its changes first.
  pDoc->SetModifiedFlag();
  m_app.answers = {kNo};
  m_app.OnFileNew();
  EXPECT_EQ(OnlyDoc(), pDoc);
  EXPECT_EQ(m_app.m_pMainWnd, pFrame);
  EXPECT_EQ(pDoc->nNewDocument, 2);
  EXPECT_FALSE(pDoc->IsModified());
  EXPECT_EQ(m_app.prompts.size(), 1u);
}

TEST_F(FrameworkDocSingle, OpeningReusesTheDocumentAndAFailedOpenKeepsOrResetsIt) {
  m_app.OnFileNew();
  TextDoc* pDoc = OnlyDoc();
  ASSERT_NE(pDoc, nullptr);
  std::string good = m_dir / "good.qlt";
  std::string cut = m_dir / "cut.qlt";
  WriteFile(good, FileOf("loaded"));
  WriteFile(cut, std::string("\x10" "a", 2));

  EXPECT_EQ(m_app.OpenDocumentFile(good.c_str()), pDoc);
  EXPECT_STREQ(pDoc->m_strText, "loaded");
  EXPECT_STREQ(MainTitle(), "good.qlt - Quillet");

  // A file that does not open leaves the document as it was, changes and all.
  pDoc->m_strText = "edited";
  pDoc->SetModifiedFlag();
  m_app.answers = {kNo};
  EXPECT_EQ(m_app.OpenDocumentFile((m_dir / "missing.qlt").c_str()), nullptr);
  EXPECT_STREQ(pDoc->m_strText, "edited");
  EXPECT_TRUE(pDoc->IsModified());
  EXPECT_STREQ(pDoc->GetTitle(), "good.qlt");

  // One that fails halfway leaves a new document.
  m_app.answers = {kNo};
  EXPECT_EQ(m_app.OpenDocumentFile(cut.c_str()), nullptr);
  EXPECT_STREQ(pDoc->m_strText, "new");
  EXPECT_FALSE(pDoc->IsModified());
  EXPECT_STREQ(pDoc->GetTitle(), "無題");
  EXPECT_EQ(OnlyDoc(), pDoc);
}

TEST_F(FrameworkDocSingle, ClosingTheFrameAsksAboutChangesAndEndsTheProgram) {
  m_app.OnFileNew();
  CWnd* pFrame = m_app.m_pMainWnd;
  HWND hFrame = pFrame->m_hWnd;
  OnlyDoc()->SetModifiedFlag();
  m_app.answers = {kCancel};
  pFrame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(IsWindow(hFrame));
  EXPECT_EQ(m_app.m_pMainWnd, pFrame);

  m_app.answers = {kNo};
  pFrame->SendMessage(WM_CLOSE);
  EXPECT_FALSE(IsWindow(hFrame));
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
  EXPECT_EQ(m_pTemplate->m_pOnlyDoc, nullptr);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m_app.prompts.size(), 2u);
}

TEST_F(FrameworkDocSingle, AFileThatDoesNotOpenFailsTheStartUp) {
  CCommandLineInfo info;
  info.ParseParam((m_dir / "missing.qlt").c_str(), FALSE, TRUE);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_FALSE(m_app.ProcessShellCommand(info));
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
  EXPECT_EQ(m_pTemplate->m_pOnlyDoc, nullptr);
}

// What the shell hands over for dropped files: a DROPFILES header, then the names in
// UTF-16, each ending in a zero, and one more zero.
HGLOBAL DropOf(const std::vector<std::u16string>& names) {
  const size_t nHeader = sizeof(DWORD) + sizeof(POINT) + 2 * sizeof(BOOL);
  std::vector<char16_t> units;
  for (const std::u16string& name : names) {
    units.insert(units.end(), name.begin(), name.end());
    units.push_back(0);
  }
  units.push_back(0);
  HGLOBAL hDrop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nHeader + units.size() * 2);
  BYTE* p = static_cast<BYTE*>(GlobalLock(hDrop));
  DWORD dwOffset = static_cast<DWORD>(nHeader);
  BOOL bWide = TRUE;
  std::memcpy(p, &dwOffset, sizeof dwOffset);
  std::memcpy(p + sizeof(DWORD) + sizeof(POINT) + sizeof(BOOL), &bWide, sizeof bWide);
  std::memcpy(p + nHeader, units.data(), units.size() * 2);
  GlobalUnlock(hDrop);
  return hDrop;
}

TEST_F(FrameworkDocSingle, ADropOfFilesOpensTheFirstOne) {
  m_app.OnFileNew();
  std::string first = m_dir / "first.qlt";
  std::string second = m_dir / "second.qlt";
  WriteFile(first, FileOf("one"));
  WriteFile(second, FileOf("two"));
  std::u16string firstWide(first.begin(), first.end()), secondWide(second.begin(), second.end());
  HGLOBAL hDrop = DropOf({firstWide, secondWide});
  m_app.m_pMainWnd->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop));
  EXPECT_STREQ(OnlyDoc()->m_strText, "one");
  EXPECT_STREQ(OnlyDoc()->GetPathName(), first.c_str());
}

TEST_F(FrameworkDocSingle, ARecentFileCommandOpensItsFileOrDropsAFileThatIsGone) {
  m_app.LoadStdProfileSettings(4);
  m_app.OnFileNew();
  std::string kept = m_dir / "kept.qlt";
  WriteFile(kept, FileOf("kept"));
  m_app.AddToRecentFileList((m_dir / "gone.qlt").c_str());
  m_app.AddToRecentFileList(kept.c_str());
  CRecentFileList& list = *m_app.m_pRecentFileList;
  m_app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
  EXPECT_STREQ(OnlyDoc()->m_strText, "kept");
  m_app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE2);
  EXPECT_STREQ(list[0], kept.c_str());
  EXPECT_TRUE(list[1].IsEmpty());
  EXPECT_STREQ(OnlyDoc()->m_strText, "kept");
}

TEST_F(FrameworkDocSingle, TheExitCommandClosesTheMainFrame) {
  m_app.OnFileNew();
  HWND hFrame = m_app.m_pMainWnd->m_hWnd;
  m_app.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT);
  EXPECT_FALSE(IsWindow(hFrame));
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

}  // namespace
