// The history file: the bytes the document writes and what it reads back, also from
// damaged files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"

namespace {

using apptest::Brief;
using apptest::ReadFile;
using apptest::WriteFile;

const std::string kHeader = std::string("\x14") + "Quillet version 1.00";

std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

class HistoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::EmptyTheClipboard();
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CQuilletView));
  }
  void TearDown() override {
    host_.reset();
    script::Headless().ClearScript();
  }

  CQuilletDoc* Doc() { return host_->Doc(); }
  CQuilletView* View() { return host_->ViewAs<CQuilletView>(); }

  std::string Save(const std::vector<std::string>& texts) {
    host_->Fill(texts);
    std::string path = dir_.File("saved.qlt");
    EXPECT_TRUE(Doc()->OnSaveDocument(path.c_str()));
    return ReadFile(path);
  }

  BOOL Open(const std::string& bytes) {
    std::string path = dir_.File("opened.qlt");
    WriteFile(path, bytes);
    return Doc()->OnOpenDocument(path.c_str());
  }

  // A failed open tells the user with a message box; its OK is pressed here.
  BOOL OpenAnsweringTheFailure(const std::string& bytes, std::string* prompt = nullptr) {
    script::Headless().ScriptRun([prompt] {
      if (prompt != nullptr) *prompt = apptest::MessageBoxPrompt(GetActiveWindow());
    });
    script::Key(VK_RETURN);
    BOOL opened = Open(bytes);
    script::Pump();
    return opened;
  }

  apptest::TempDir dir_;
  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
};

TEST_F(HistoryFile, TheExamplesAreWrittenByteForByte) {
  EXPECT_EQ(Save({}), kHeader + Le16(0));
  EXPECT_EQ(Save({}).size(), 23u);
  // abc and de: the bytes the format lists, 30 of them.
  std::string two = Save({"abc", "de"});
  EXPECT_EQ(two, kHeader + Le16(2) + "\x03" "abc" + "\x02" "de");
  EXPECT_EQ(two.size(), 30u);
  EXPECT_EQ(host_->Message(), "ﾌｧｲﾙを保存しました");
}

TEST_F(HistoryFile, LengthPrefixesEscapeAt255AndAt65534) {
  struct Case {
    int length;
    std::string prefix;
  } cases[] = {
      {0, std::string(1, '\0')},
      {254, "\xFE"},
      {255, "\xFF" + Le16(255)},
      {65533, "\xFF" + Le16(65533)},
      {65534, "\xFF" + Le16(0xFFFF) + Le32(65534)},
      {70000, "\xFF" + Le16(0xFFFF) + Le32(70000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    host_->View()->ResetContent();
    std::string text(static_cast<size_t>(c.length), 'q');
    std::string file = Save({text});
    std::string head = kHeader + Le16(1) + c.prefix;
    EXPECT_EQ(file.substr(0, head.size()), head);
    EXPECT_EQ(file.size(), head.size() + text.size());
    EXPECT_TRUE(file.compare(head.size(), std::string::npos, text) == 0);
  }
}

TEST_F(HistoryFile, CountsEscapeAt65535) {
  struct Case {
    int count;
    std::string record;
  } cases[] = {
      {65534, Le16(65534)},
      {65535, Le16(0xFFFF) + Le32(65535)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    host_->View()->ResetContent();
    // Empty texts: one byte each.
    std::string file = Save(std::vector<std::string>(static_cast<size_t>(c.count)));
    std::string head = kHeader + c.record;
    EXPECT_EQ(file.substr(0, head.size()), head);
    EXPECT_EQ(file.size(), head.size() + static_cast<size_t>(c.count));
    EXPECT_EQ(file.find_first_not_of('\0', head.size()), std::string::npos);
  }
}

TEST_F(HistoryFile, TextsComeBackWholeAndTheListShowsTheirFirst4000Bytes) {
  std::string longText(4990, 'x');
  longText += "0123456789";
  std::vector<std::string> texts = {"abc", "", longText, "あいう\tえお", std::string(255, 'y')};
  std::string file = Save(texts);
  host_->View()->ResetContent();
  Doc()->SetModifiedFlag(FALSE);

  ASSERT_TRUE(Open(file));
  EXPECT_EQ(Brief(host_->Texts()), Brief(texts));
  std::vector<std::string> shown = texts;
  shown[2] = longText.substr(0, 4000);
  EXPECT_EQ(Brief(host_->Shown()), Brief(shown));
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(host_->Message(), "ﾌｧｲﾙを読み込みました");
  // What is written again is the whole text, not what the list shows.
  EXPECT_TRUE(Save({}) == file);
}

TEST_F(HistoryFile, AFileWithAnotherHeaderOpensAlike) {
  for (const std::string& header : {std::string(1, '\0'), std::string("\x0BQuillet 9.9")}) {
    SCOPED_TRACE(header);
    ASSERT_TRUE(Open(header + Le16(2) + "\x01" "a" + "\x02" "bc"));
    EXPECT_EQ(host_->Texts(), (std::vector<std::string>{"a", "bc"}));
  }
}

TEST_F(HistoryFile, WideTextRecordsAreReadInTheAnsiCodePage) {
  // あい and A as UTF-16LE units, after the wide mark and a prefix of three units.
  std::string wide = "\xFF" + Le16(0xFFFE) + "\x03" + Le16(0x3042) + Le16(0x3044) + Le16('A');
  ASSERT_TRUE(Open(kHeader + Le16(2) + wide + "\x02" "ok"));
  EXPECT_EQ(host_->Texts(), (std::vector<std::string>{"あいA", "ok"}));
  // The code page holds that text: it has no original, and is written as its bytes.
  EXPECT_EQ(host_->Lossy(), (std::vector<bool>{false, false}));
  EXPECT_EQ(Save({}), kHeader + Le16(2) + "\x05" "あいA" + "\x02" "ok");
}

std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) bytes += Le16(unit);
  return bytes;
}

// A text whose bytes lose part of it is stored as the wide-text record of its original,
// which every reader of the format takes, and comes back whole; the others keep the
// records they always had.
TEST_F(HistoryFile, TextsWithOriginalsAreSavedAsWideRecordsAndOpenWhole) {
  const std::vector<std::string> texts = {script::Utf8(u8"café"), script::Utf8(u8"€5 ½"),
                                          script::Utf8(u8"😀 smile"), script::Utf8(u8"안녕하세요"),
                                          script::Utf8(u8"🎉 smile"), "plain", "caf?"};
  host_->FillUnicode(texts);
  std::string file = Save({});
  auto wide = [](const std::u16string& text) {
    return "\xFF" + Le16(0xFFFE) + static_cast<char>(text.size()) + Utf16Le(text);
  };
  EXPECT_EQ(file, kHeader + Le16(7) + wide(u"caf\u00E9") + wide(u"\u20AC5 \u00BD") + wide(u"\U0001F600 smile") +
                      wide(u"\uC548\uB155\uD558\uC138\uC694") + wide(u"\U0001F389 smile") + "\x05" "plain" +
                      "\x04" "caf?");

  host_->View()->ResetContent();
  Doc()->SetModifiedFlag(FALSE);
  ASSERT_TRUE(Open(file));
  EXPECT_EQ(host_->Wholes(), texts);
  EXPECT_EQ(host_->Texts(), (std::vector<std::string>{"caf?", "?5 ?", "? smile", "?????", "? smile", "plain", "caf?"}));
  EXPECT_EQ(host_->Lossy(), (std::vector<bool>{true, true, true, true, true, false, false}));
  EXPECT_FALSE(Doc()->IsModified());
  // The texts read are told apart by their originals like any others.
  EXPECT_EQ(View()->FindExactText(apptest::UnicodeText(texts[4])), 4);
  EXPECT_EQ(View()->FindExactText("caf?"), 6);
  EXPECT_EQ(Save({}), file);

  // A file broken off inside a text leaves no original of the texts before it behind,
  // also not on the places in the list that new texts take next.
  EXPECT_FALSE(OpenAnsweringTheFailure(kHeader + Le16(3) + wide(u"caf\u00E9") + wide(u"\u20AC5") + "\xFF" +
                                       Le16(0xFFFE) + "\x05" + Le16('a')));
  EXPECT_TRUE(host_->Texts().empty());
  host_->Fill({"caf?", "?5"});
  EXPECT_EQ(host_->Lossy(), (std::vector<bool>{false, false}));
  EXPECT_EQ(View()->FindExactText("?5"), 1);

  // Units that are no text, a lone surrogate, are kept as they were too.
  std::string odd = kHeader + Le16(1) + wide(std::u16string(u"a\xD800z"));
  ASSERT_TRUE(Open(odd));
  EXPECT_EQ(host_->Texts(), (std::vector<std::string>{"a?z"}));
  EXPECT_EQ(Save({}), odd);
}

TEST_F(HistoryFile, AnEmptyFileOpensAsAnEmptyHistory) {
  host_->Fill({"old"});
  ASSERT_TRUE(Open(""));
  EXPECT_TRUE(host_->Texts().empty());
  EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(HistoryFile, ADamagedFileFailsToOpenAndLeavesTheHistoryEmptied) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut after the count", kHeader + Le16(2)},
      {"cut inside a text", kHeader + Le16(1) + "\x05" "ab"},
      {"cut inside the header", "\x14Quillet"},
      {"cut inside a length", kHeader + Le16(1) + "\xFF\x10"},
      // Lengths far beyond the file: nothing that size may be allocated.
      {"a text of 4 GB", kHeader + Le16(1) + "\xFF" + Le16(0xFFFF) + Le32(0xFFFFFFFF) + "abc"},
      {"a wide text of 2 G units", kHeader + Le16(1) + "\xFF" + Le16(0xFFFE) + "\xFF" + Le16(0xFFFF) +
                                        Le32(0x7FFFFFFF)},
      {"4 G texts", kHeader + Le16(0xFFFF) + Le32(0xFFFFFFFF) + "\x01" "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_->View()->ResetContent();
    host_->Fill({"before"});
    apptest::SetClipboardText("on the clipboard");
    std::string prompt;
    EXPECT_FALSE(OpenAnsweringTheFailure(c.bytes, &prompt));
    EXPECT_FALSE(prompt.empty());
    // Emptied again by DeleteContents, and the clipboard was not read.
    EXPECT_TRUE(host_->Texts().empty());
    EXPECT_TRUE(host_->Shown().empty());
    EXPECT_FALSE(View()->m_history.CanUndo());
  }
}

TEST_F(HistoryFile, AFileBrokenOffAfterSomeTextsKeepsNoneOfThem) {
  // Refusing the delete-all keeps the old texts; the failed load must add none of its
  // own to them, so that list and list box still agree.
  host_->Fill({std::string(70000, 'o')});
  script::Key(VK_ESCAPE);  // the undo-buffer question of the first delete-all
  script::Key(VK_ESCAPE);  // and of the one after the failure
  script::Key(VK_RETURN);  // the failure's message
  std::string path = dir_.File("broken.qlt");
  WriteFile(path, kHeader + Le16(3) + "\x01" "a" + "\x01" "b");
  EXPECT_FALSE(Doc()->OnOpenDocument(path.c_str()));
  script::Pump();
  EXPECT_EQ(Brief(host_->Texts()), Brief({std::string(70000, 'o')}));
  EXPECT_EQ(Brief(host_->Shown()), Brief({std::string(4000, 'o')}));
}

TEST_F(HistoryFile, ARefusedDeleteAllKeepsTheOldTextsBeforeTheFilesOnes) {
  std::string big(40000, 'b');
  host_->Fill({big, std::string(30000, 'c')});
  std::string path = dir_.File("small.qlt");
  WriteFile(path, kHeader + Le16(1) + "\x04" "file");
  script::Key(VK_ESCAPE);
  ASSERT_TRUE(Doc()->OnOpenDocument(path.c_str()));
  script::Pump();
  EXPECT_EQ(Brief(host_->Texts()), Brief({big, std::string(30000, 'c'), "file"}));
  EXPECT_EQ(Brief(host_->Shown()), Brief({std::string(4000, 'b'), std::string(4000, 'c'), "file"}));
}

TEST_F(HistoryFile, AFailedSaveLeavesTheOldFileWholeAndSaysNothingOfSuccess) {
  std::string path = dir_.File("kept.qlt");
  std::string old = kHeader + Le16(1) + "\x03" "old";
  WriteFile(path, old);
  // 50 texts of 4000 bytes: the file would be 200173 bytes long.
  host_->Fill(std::vector<std::string>(50, std::string(4000, 's')));
  Doc()->SetModifiedFlag(TRUE);
  host_->ClearMessage();
  // Files may not grow past the last few bytes, so that the save fails as the file is
  // finished, after the texts went out.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 200100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  script::Key(VK_RETURN);  // the framework's message that the save failed
  BOOL savedOk = Doc()->OnSaveDocument(path.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  script::Pump();
  EXPECT_FALSE(savedOk);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(host_->Message(), "");
}

}  // namespace
