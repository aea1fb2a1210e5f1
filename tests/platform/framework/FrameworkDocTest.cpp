/*
 * Checks how documents are saved, opened, asked about and closed, using real files in a temporary
 * folder. TextDoc stores a single string, so FileOf can give the exact bytes of a saved document,
 * and DocApp answers message boxes and file name prompts with what a test has set beforehand. Work
 * that must die, meet a system limit or do without root's rights runs in a child process, which
 * reports back as a string. The FrameworkDoc tests use a document without a window, while those of
 * FrameworkDocSingle run the whole cycle of template, frame, view and document.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "Child.h"
#include "Files.h"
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

using TempDir = files::TempFolder;
using files::Backdate;
using files::ModeOf;

// A file that cannot be opened reads as an empty string, so a comparison with FileOf fails rather
// than throws.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwriting keeps the mode and owner of an existing file. The stream is closed on return, so the
// bytes are in the file before the next step looks.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The document's whole contents: one text in the archive's string record.
class TextDoc : public CDocument {
  DECLARE_DYNCREATE(TextDoc)

 public:
  CString m_strText;
  // The two counters show whether the framework emptied the document or started a new one, which
  // the text alone cannot always tell.
  int nDeleteContents = 0;
  int nNewDocument = 0;
  BOOL bFailStore = FALSE;
  std::function<void()> whileStoring;  // runs after the text went to the archive

  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_strText;
      if (whileStoring) {
        // Moves the text out of the archive's buffer, so that whileStoring runs when the file
        // being written already has it.
        ar.Flush();
        whileStoring();
      }
      // Thrown after the text was stored, so the save fails with its output already begun.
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
    // The base class comes first because it deletes the old contents; a text set before the call
    // would be lost.
    if (!CDocument::OnNewDocument()) return FALSE;
    m_strText = "new";
    return TRUE;
  }
};

IMPLEMENT_DYNCREATE(TextDoc, CDocument)

// The file bytes of a document holding text.
std::string FileOf(const std::string& text) {
  // The archive puts one length byte before a text shorter than 255 bytes, so "abc" becomes 03
  // followed by the three letters. Longer texts have another form that this helper does not make.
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

  // Notes each prompt, then takes the next answer from the front of the queue. With no answer left
  // it cancels, so a question that a test did not foresee neither saves nor drops changes, and a
  // plain error message needs no answer.
  int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override {
    prompts.emplace_back(lpszPrompt);
    if (answers.empty()) return kCancel;
    int nAnswer = answers.front();
    answers.pop_front();
    return nAnswer;
  }
  // Keeps the name it was offered even when it goes on to cancel, so a test can check the
  // suggestion without saving anything.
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
    // The fixture owns the document. With automatic deletion on, taking away the last view would
    // close and delete it, and TearDown would then delete it a second time.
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
  // DoSave also makes the path the document's own, from which the path name and title below
  // follow. Tests that are about the writing alone call OnSaveDocument.
  EXPECT_TRUE(m_pDoc->DoSave(path.c_str()));
  EXPECT_EQ(ReadFile(path), FileOf("abc"));
  EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"history.qlt"}));
  EXPECT_FALSE(m_pDoc->IsModified());
  EXPECT_STREQ(m_pDoc->GetPathName(), path.c_str());
  EXPECT_STREQ(m_pDoc->GetTitle(), "history.qlt");
  EXPECT_TRUE(m_app.prompts.empty());
}

TEST_F(FrameworkDoc, ASaveThatCannotWriteItsTemporaryFileLeavesTheOldFileAndTheChanges) {
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  // The file may be written, but its folder takes no new file.
  ::chmod(path.c_str(), 0666);
  ::chmod(m_dir.Path().c_str(), 0555);
  m_pDoc->m_strText = "new text";
  m_pDoc->SetModifiedFlag();
  // Root may create files in a folder of mode 0555, so the save runs without its rights. What
  // happens to the document is checked inside the child, since its memory is not the parent's; the
  // files are checked afterwards by the parent.
  EXPECT_EQ(child::Run(
                [&]() -> std::string {
                  if (m_pDoc->DoSave(path.c_str())) return "saved";
                  if (!m_pDoc->IsModified()) return "changes dropped";
                  if (!m_pDoc->GetPathName().IsEmpty()) return "renamed";
                  if (m_app.prompts.size() != 1) return "no message";
                  return "";
                },
                {.unprivileged = true}),
            "");
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"history.qlt"}));
}

TEST_F(FrameworkDoc, ASaveThatFailsWhileWritingLeavesTheOldFileAndTheChanges) {
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  m_pDoc->m_strText = "new text";
  m_pDoc->bFailStore = TRUE;
  m_pDoc->SetModifiedFlag();
  // The old file can survive a failure at this point only because the new text goes to another
  // file first.
  EXPECT_FALSE(m_pDoc->OnSaveDocument(path.c_str()));
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"history.qlt"}));
  EXPECT_TRUE(m_pDoc->IsModified());
  EXPECT_EQ(m_app.prompts, (std::vector<std::string>{"ファイルを保存できませんでした。"}));
}

// Makes one string of the prompts for a child's report. A single prompt comes out unchanged and
// can be compared with the expected message, while a second one would spoil the match.
std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += (all.empty() ? "" : " | ") + text;
  return all;
}

TEST_F(FrameworkDoc, ASaveKeepsTheFilesModeAndANewFileIsPrivate) {
  // A fixed mask makes the result independent of the user's settings. Under 022 a file created in
  // the usual way would get 0644, so the 0600 expected for a new file must come from the save
  // itself. The old mask is put back at the end.
  mode_t oldMask = ::umask(022);
  const struct {
    const char* name;
    mode_t mode;  // 0: no file yet
  } cases[] = {{"private.qlt", 0600}, {"group.qlt", 0640}, {"open.qlt", 0644}, {"new.qlt", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = m_dir / c.name;
    if (c.mode != 0) {
      WriteFile(path, FileOf("old"));
      ::chmod(path.c_str(), c.mode);
    }
    // The temporary file is the user's alone from the start, whatever the file's mode.
    std::vector<mode_t> temporaryModes;
    // Looks into the folder in the middle of the save. The temporary file is known by a name that
    // contains the target's name without being equal to it, so files left by earlier rounds do not
    // count. The function refers to locals of this round and is replaced before the next save.
    m_pDoc->whileStoring = [&] {
      for (const std::string& name : m_dir.Names())
        if (name != c.name && name.find(c.name) != std::string::npos) temporaryModes.push_back(ModeOf(m_dir / name));
    };
    m_pDoc->m_strText = "new";
    EXPECT_TRUE(m_pDoc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadFile(path), FileOf("new"));
    EXPECT_EQ(ModeOf(path), c.mode != 0 ? c.mode : 0600);
    // Exactly one temporary file was seen, and it had mode 0600 even where the finished file gets
    // 0644.
    EXPECT_EQ(temporaryModes, std::vector<mode_t>{0600});
  }
  ::umask(oldMask);
}

TEST_F(FrameworkDoc, ASaveKeepsTheFilesOwnerAndGroupWhereTheUserMaySetThem) {
  // The test gives the file to a foreign owner first, which the system allows only to root.
  if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
  ::chmod(path.c_str(), 0640);
  m_pDoc->m_strText = "new";
  EXPECT_TRUE(m_pDoc->OnSaveDocument(path.c_str()));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  // The mask cuts off the file type bits that st_mode also holds and keeps the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A user outside the file's group cannot keep it: the group's rights go with it.
  ::chmod(m_dir.Path().c_str(), 0777);
  // The child's user now owns the file, but its group is root's, to which the child cannot assign
  // the file it writes.
  ASSERT_EQ(::chown(path.c_str(), child::UnprivilegedUid(), 0), 0);
  ::chmod(path.c_str(), 0660);
  EXPECT_EQ(child::Run([&] { return std::string(m_pDoc->OnSaveDocument(path.c_str()) ? "" : "not saved"); },
                       {.unprivileged = true}),
            "");
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, child::UnprivilegedUid());
  EXPECT_NE(st.st_gid, 0u);
  // The 0660 from before has become 0600. Had the group bits stayed, they would have let in the
  // members of whichever group the new file has.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(FrameworkDoc, ASaveThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
  fs::create_directory(m_dir / "real");
  WriteFile(m_dir / "real/a.qlt", FileOf("old"));
  WriteFile(m_dir / "real/b.qlt", FileOf("old"));
  // The order of the rows matters: chain.qlt points to relative.qlt, which the round before it
  // creates. The target of dangling.qlt does not exist until the save makes it.
  const struct {
    std::string link;
    std::string target;
    std::string file;  // that the save writes
  } cases[] = {
      {"absolute.qlt", m_dir / "real/a.qlt", "real/a.qlt"},
      {"relative.qlt", "real/b.qlt", "real/b.qlt"},
      {"chain.qlt", "relative.qlt", "real/b.qlt"},
      {"dangling.qlt", "real/new.qlt", "real/new.qlt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(c.target, m_dir / c.link);
    // Using the link's name as the text gives every round different bytes. This matters for
    // real/b.qlt, which is written first through relative.qlt and then through chain.qlt.
    m_pDoc->m_strText = c.link.c_str();
    EXPECT_TRUE(m_pDoc->OnSaveDocument((m_dir / c.link).c_str()));
    EXPECT_TRUE(fs::is_symlink(m_dir / c.link));
    // The link must still hold the target exactly as given, a relative one included, so it was
    // neither replaced nor rewritten.
    EXPECT_EQ(fs::read_symlink(m_dir / c.link), c.target);
    EXPECT_EQ(ReadFile(m_dir / c.file), FileOf(c.link));
  }
  EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"absolute.qlt", "chain.qlt", "dangling.qlt", "real",
                                                      "relative.qlt"}));
}

TEST_F(FrameworkDoc, ALinkPlantedBesideTheFileDoesNotRedirectTheSave) {
  std::string victim = m_dir / "victim.txt";
  WriteFile(victim, "precious");
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  // This is a name that a temporary file might plausibly have. A save that simply opened it would
  // write through the link into victim.txt.
  fs::create_symlink(victim, path + ".tmp");
  m_pDoc->m_strText = "new";
  EXPECT_TRUE(m_pDoc->OnSaveDocument(path.c_str()));
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(ReadFile(path), FileOf("new"));
  // The link is not the save's own file, so the save leaves it where it was.
  EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
}

TEST_F(FrameworkDoc, ASaveEndedByAnyOtherExceptionLeavesNoTemporaryFile) {
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  m_pDoc->m_strText = "new";
  // This exception is not one of the framework's, so OnSaveDocument is expected to pass it on to
  // the caller, but only after the temporary file is gone.
  m_pDoc->whileStoring = [] { throw std::bad_alloc(); };
  EXPECT_THROW(m_pDoc->OnSaveDocument(path.c_str()), std::bad_alloc);
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"history.qlt"}));
}

TEST_F(FrameworkDoc, ASaveCutShortByACrashLeavesAFileThatTheNextSaveRemoves) {
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  m_pDoc->m_strText = "new";
  // SIGKILL cannot be caught, so no cleanup runs and the temporary file stays behind. The child
  // takes the blow, and child::Run reports it as "signal 9".
  m_pDoc->whileStoring = [] { ::raise(SIGKILL); };
  EXPECT_EQ(child::Run([&] { return std::string(m_pDoc->OnSaveDocument(path.c_str()) ? "saved" : "failed"); }),
            "signal 9");
  // The parent's document still has the function, and without this line the next save would kill
  // the test itself.
  m_pDoc->whileStoring = nullptr;
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  std::vector<std::string> names = m_dir.Names();
  // The file and the leftover. The leftover's name is not known here, so it is picked as the one
  // that is not history.qlt.
  ASSERT_EQ(names.size(), 2u);
  // Once no save can still be writing it.
  Backdate(m_dir / (names[0] == "history.qlt" ? names[1] : names[0]), 60);
  EXPECT_TRUE(m_pDoc->OnSaveDocument(path.c_str()));
  EXPECT_EQ(ReadFile(path), FileOf("new"));
  EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"history.qlt"}));
}

TEST_F(FrameworkDoc, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
  std::string path = m_dir / "history.qlt";
  WriteFile(path, FileOf("old"));
  // With its length byte this makes 201 bytes, well over the 64 that the child is allowed to
  // write.
  m_pDoc->m_strText = CString('x', 200);
  m_pDoc->SetModifiedFlag();
  // The signal for passing the size limit ends a process by default. The child sets that default
  // explicitly, so an inherited setting cannot hide a save that does not deal with the signal. The
  // limit applies to the child only and ends with it.
  EXPECT_EQ(child::Run([&]() -> std::string {
              ::signal(SIGXFSZ, SIG_DFL);
              rlimit limit{64, 64};
              if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
              if (m_pDoc->OnSaveDocument(path.c_str())) return "saved";
              if (!m_pDoc->IsModified()) return "changes dropped";
              return Joined(m_app.prompts) == "ファイルを保存できませんでした。" ? "" : "told: " + Joined(m_app.prompts);
            }),
            "");
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"history.qlt"}));
}

TEST_F(FrameworkDoc, OpeningTakesOnlyARegularFileAndSaysWhyNot) {
  std::string pipe = m_dir / "pipe.qlt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  fs::create_directory(m_dir / "folder.qlt");
  std::string secret = m_dir / "secret.qlt";
  WriteFile(secret, FileOf("secret"));
  ::chmod(secret.c_str(), 0600);
  ::chmod(m_dir.Path().c_str(), 0755);
  // Only the last row needs an unprivileged child, since root could read a file of mode 0600. The
  // other three must be refused whoever asks, because none of them is a regular file.
  const struct {
    std::string path;
    const char* prompt;
    bool unprivileged;
  } cases[] = {
      {pipe, "ファイルを開けませんでした。", false},
      {"/dev/null", "ファイルを開けませんでした。", false},
      {m_dir / "folder.qlt", "folder.qlt へのアクセスが拒否されました。", false},
      {secret, "secret.qlt へのアクセスが拒否されました。", true},
  };
  for (const auto& c : cases) {
    // A refused open has to come before the old contents are deleted, and this text shows whether
    // it did.
    m_pDoc->m_strText = "kept";
    // Opening a pipe must not wait for a writer: the deadline ends a child that does.
    EXPECT_EQ(child::Run(
                  [&]() -> std::string {
                    if (m_pDoc->OnOpenDocument(c.path.c_str())) return "opened";
                    if (m_pDoc->m_strText != "kept") return "contents deleted";
                    return Joined(m_app.prompts) == c.prompt ? "" : "told: " + Joined(m_app.prompts);
                  },
                  {.unprivileged = c.unprivileged, .deadlineSeconds = 5}),
              "")
        << c.path;
  }
}

TEST_F(FrameworkDoc, OpeningReadsTheFileAndAFailureSaysWhy) {
  std::string good = m_dir / "good.qlt";
  std::string cut = m_dir / "cut.qlt";
  WriteFile(good, FileOf("loaded"));
  // The literal is in two pieces because "a" is a hexadecimal digit and would otherwise be read as
  // part of the escape.
  WriteFile(cut, std::string("\x10" "a", 2));  // claims 16 bytes, holds one

  // Set beforehand so that the check below proves that a successful open clears the flag.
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
  // Only the file's name is looked for, so the wording around it is free to change.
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
  // An unmodified document may be closed at once, so the result is TRUE and no question appears.
  EXPECT_TRUE(m_pDoc->SaveModified());
  EXPECT_TRUE(m_app.prompts.empty());

  m_pDoc->SetTitle("無題");
  m_pDoc->SetModifiedFlag();
  // Used in this order. Cancel gives FALSE, which tells the caller to stop, and No gives TRUE,
  // which lets it go on without saving. Neither clears the modified flag.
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
  // The seven parts are separated by line ends. The fifth, .qlt, is what turns the title into the
  // suggested name 無題.qlt below.
  pTemplate->m_strDocStrings = "Quillet\n\nQuillet\nQuillet (*.qlt)\n.qlt\nQuillet.Document\nQuillet";
  m_app.AddDocTemplate(pTemplate);
  pTemplate->AddDocument(m_pDoc);
  m_pDoc->SetTitle("無題");
  // Cancelled: nothing is saved.
  EXPECT_FALSE(m_pDoc->DoFileSave());
  EXPECT_EQ(m_app.strPromptedName, "無題.qlt");

  std::string path = m_dir / "locked.qlt";
  WriteFile(path, FileOf("old"));
  // FALSE keeps the path out of the list of recent files.
  m_pDoc->SetPathName(path.c_str(), FALSE);
  ::chmod(path.c_str(), 0444);
  m_app.strChosenName = m_dir / "copy.qlt";
  EXPECT_TRUE(m_pDoc->DoFileSave());
  EXPECT_EQ(m_app.nPrompts, 2);
  // A document that has a path offers it in full, unlike the untitled one, which offers its title
  // and extension.
  EXPECT_EQ(m_app.strPromptedName, path);
  EXPECT_EQ(ReadFile(path), FileOf("old"));
  EXPECT_TRUE(fs::exists(m_dir / "copy.qlt"));
  // The fixture deletes the document, so the template must let go of it first.
  pTemplate->RemoveDocument(m_pDoc);
}

TEST_F(FrameworkDoc, ThePathNameIsFullTheTitleIsTheFileAndTheFileBecomesRecent) {
  // Creates the list of recent files, here with room for four, before the first path is set.
  m_app.LoadStdProfileSettings(4);
  std::string path = m_dir / "a.qlt";
  m_pDoc->SetPathName(path.c_str());
  EXPECT_STREQ(m_pDoc->GetPathName(), path.c_str());
  EXPECT_STREQ(m_pDoc->GetTitle(), "a.qlt");
  EXPECT_STREQ((*m_app.m_pRecentFileList)[0], path.c_str());
  // FALSE changes the path but not the list, so entry 0 below is still a.qlt.
  m_pDoc->SetPathName((m_dir / "b.qlt").c_str(), FALSE);
  EXPECT_STREQ((*m_app.m_pRecentFileList)[0], path.c_str());
}

// Records the hints it is sent. The view never gets a window, which is enough here because the
// document calls OnUpdate directly.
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
  // The view given as the sender is passed over, as it is taken to know its own change; a null
  // sender leaves out nobody.
  m_pDoc->UpdateAllViews(&b, 5);
  EXPECT_EQ(a.hints, (std::vector<LPARAM>{5}));
  EXPECT_TRUE(b.hints.empty());
  EXPECT_EQ(c.hints, (std::vector<LPARAM>{5}));
  m_pDoc->RemoveView(&b);
  m_pDoc->UpdateAllViews(nullptr, 6);
  EXPECT_TRUE(b.hints.empty());
  EXPECT_EQ(c.hints, (std::vector<LPARAM>{5, 6}));
  EXPECT_EQ(b.GetDocument(), nullptr);
  // The views are locals and end before TearDown deletes the document, so they are taken off its
  // list first.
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
  // The extension is compared without regard to case. Another extension, as in the next check,
  // still gives a weaker match and not a refusal.
  EXPECT_EQ(tmpl.MatchDocType("/x/a.QLT", pMatch), CDocTemplate::yesAttemptNative);
  EXPECT_EQ(tmpl.MatchDocType("/x/a.txt", pMatch), CDocTemplate::yesAttemptForeign);
  TextDoc* pDoc = new TextDoc;
  tmpl.AddDocument(pDoc);
  pDoc->SetPathName("/x/open.qlt", FALSE);
  // An open document with the same path wins over the extension, and pMatch then points to it.
  EXPECT_EQ(tmpl.MatchDocType("/x/open.qlt", pMatch), CDocTemplate::yesAlreadyOpen);
  EXPECT_EQ(pMatch, pDoc);
  // A document leaves its template when it is deleted, so the template keeps no dangling pointer.
  delete pDoc;
  EXPECT_EQ(tmpl.m_pOnlyDoc, nullptr);
}

// A frame made without resources, so the template's whole cycle runs without any.
class PlainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(PlainFrame)

 public:
  // Sets the title itself because no string resource is read. The context must be handed on to
  // Create, since it carries the document and the view class from which the frame makes its view.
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
      // Cleared first because the frame object deletes itself along with its window, and the
      // pointer would be left dangling.
      m_app.m_pMainWnd = nullptr;
      pMain->DestroyWindow();
    }
    testwin::DestroyAll();
    MSG msg;
    // Closing a main window posts WM_QUIT. One left in the queue would end the message loop of a
    // later test.
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  // Null as long as the template has no document, so tests check it before use or call OnFileNew
  // first.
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
  // Without parameters the command is a new file, so this goes the way of a plain program start.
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
  // The frame gives this id to the view that fills the rest of its client area.
  EXPECT_EQ(pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(pView->nInitialUpdates, 1);
  EXPECT_TRUE(pFrame->IsWindowVisible());
  EXPECT_STREQ(MainTitle(), "無題 - Quillet");
  EXPECT_EQ(pDoc->nNewDocument, 1);

  // The second new document is the same object, asked about its changes first.
  pDoc->SetModifiedFlag();
  // Exactly one answer for exactly one question; No lets the new document replace the changed one.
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
  // Without this answer DoMessageBox would cancel, and the open would stop before the missing file
  // was even tried.
  m_app.answers = {kNo};
  EXPECT_EQ(m_app.OpenDocumentFile((m_dir / "missing.qlt").c_str()), nullptr);
  EXPECT_STREQ(pDoc->m_strText, "edited");
  EXPECT_TRUE(pDoc->IsModified());
  EXPECT_STREQ(pDoc->GetTitle(), "good.qlt");

  // One that fails halfway leaves a new document.
  m_app.answers = {kNo};
  EXPECT_EQ(m_app.OpenDocumentFile(cut.c_str()), nullptr);
  // The old contents are gone by the time the read fails, so the document is started anew:
  // OnNewDocument sets this text, and the title goes back to untitled.
  EXPECT_STREQ(pDoc->m_strText, "new");
  EXPECT_FALSE(pDoc->IsModified());
  EXPECT_STREQ(pDoc->GetTitle(), "無題");
  EXPECT_EQ(OnlyDoc(), pDoc);
}

TEST_F(FrameworkDocSingle, ClosingTheFrameAsksAboutChangesAndEndsTheProgram) {
  m_app.OnFileNew();
  CWnd* pFrame = m_app.m_pMainWnd;
  // Kept separately because the frame object is gone after the second close, while a stale handle
  // can still be given to IsWindow.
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
  // Proves that closing the main frame ends the program, and takes the message out of the queue as
  // well.
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m_app.prompts.size(), 2u);
}

TEST_F(FrameworkDocSingle, AFileThatDoesNotOpenFailsTheStartUp) {
  CCommandLineInfo info;
  // The parameter is not a flag, so it counts as a file name. TRUE marks it as the last one, at
  // which point the command is settled as opening a file.
  info.ParseParam((m_dir / "missing.qlt").c_str(), FALSE, TRUE);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_FALSE(m_app.ProcessShellCommand(info));
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
  EXPECT_EQ(m_pTemplate->m_pOnlyDoc, nullptr);
}

// What the shell hands over for dropped files: a DROPFILES header, then the names in
// UTF-16, each ending in a zero, and one more zero.
HGLOBAL DropOf(const std::vector<std::u16string>& names) {
  // 4 bytes of offset, 8 of drop point and two 4-byte flags make 20. The names "a" and "bc" would
  // add 6 units, their zeros and the final one included, so the block would have 32 bytes.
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
  // The wide flag is the last field of the header, at byte 16. The point and the flag before it
  // keep the zeros from GMEM_ZEROINIT.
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
  // Widens byte by byte, which gives correct UTF-16 for ASCII paths only.
  std::u16string firstWide(first.begin(), first.end()), secondWide(second.begin(), second.end());
  HGLOBAL hDrop = DropOf({firstWide, secondWide});
  // SendMessage returns after the frame has handled the drop, so the result can be checked at
  // once.
  m_app.m_pMainWnd->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop));
  EXPECT_STREQ(OnlyDoc()->m_strText, "one");
  EXPECT_STREQ(OnlyDoc()->GetPathName(), first.c_str());
}

TEST_F(FrameworkDocSingle, ARecentFileCommandOpensItsFileOrDropsAFileThatIsGone) {
  m_app.LoadStdProfileSettings(4);
  m_app.OnFileNew();
  std::string kept = m_dir / "kept.qlt";
  WriteFile(kept, FileOf("kept"));
  // The newest entry comes first, so adding kept.qlt second puts it at index 0 and gone.qlt at
  // index 1.
  m_app.AddToRecentFileList((m_dir / "gone.qlt").c_str());
  m_app.AddToRecentFileList(kept.c_str());
  CRecentFileList& list = *m_app.m_pRecentFileList;
  m_app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
  EXPECT_STREQ(OnlyDoc()->m_strText, "kept");
  // Opening kept.qlt left it at the front, so the second command still means gone.qlt. Its open
  // fails, its entry is removed, and the document keeps what it had.
  m_app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE2);
  EXPECT_STREQ(list[0], kept.c_str());
  EXPECT_TRUE(list[1].IsEmpty());
  EXPECT_STREQ(OnlyDoc()->m_strText, "kept");
}

TEST_F(FrameworkDocSingle, TheExitCommandClosesTheMainFrame) {
  m_app.OnFileNew();
  // Read before the command, because afterwards m_pMainWnd is null. The new document has no
  // changes, so no question holds up the exit.
  HWND hFrame = m_app.m_pMainWnd->m_hWnd;
  m_app.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT);
  EXPECT_FALSE(IsWindow(hFrame));
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

}  // namespace
