/*
 * Checks how TTable opens a table through a driver opener, here a FakeTableDriver over an
 * in-memory FakeTable. It covers the fields TTable defines and how it renames or drops columns,
 * record navigation and the Field=value filter, field lookup ignoring case, failures at opening,
 * and password questions asked through a TSession. Each test fills a FakeTable, hands it to the
 * table with UseFake or its own opener, and sets the properties before activating the table.
 * FailureOf turns an opening failure into its message. ProtectedOpener stands for an engine that
 * refuses a table until one of the passwords passed to it matches.
 */
#include "merivan/store/ttable.h"

#include <gtest/gtest.h>

#include "merivan/exceptions.h"
#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/store/test_questions.h"
#include "merivan/store/test_table_driver.h"

namespace merivan {
namespace {

using testing::Bytes;
using testing::FakeTable;
using testing::FakeTableDriver;
using testing::FakeValue;

// A table component whose driver is the in-memory table `t`.
void UseFake(TTable& table, FakeTable t) {
  // The component name prefixes the message for an absent field, as "ADR: Field 'Ulice' not found"
  // shows, while the filter's type failures carry no prefix.
  table.Name = "ADR";
  table.SetTableName("adresati.db");
  // The opener ignores its arguments and builds a new driver over its own copy of `t` on every
  // call, so a second open reads the same records again, such as the one a filtered RecordCount
  // makes.
  table.SetDriverOpener(
      [t](const std::string&, const std::string&, const engine::Passwords&) { return std::make_unique<FakeTableDriver>(t); });
}

FakeTable People() {
  FakeTable t;
  // Jmeno has width 10 and Aktivni is boolean. The flags 1, 0, null and 7 make "Aktivni=true" pass
  // the first and last records (any nonzero word) and "Aktivni=false" only the second; the null
  // record passes neither.
  t.fields = {{"Jmeno", ftString, 10}, {"Aktivni", ftBoolean, 0}};
  t.records = {{std::string("Ann"), Bytes<uint16_t>(1)},
               {std::string("Bob"), Bytes<uint16_t>(0)},
               {std::string("Cyd"), std::nullopt},
               {std::string("Dan"), Bytes<uint16_t>(7)}};
  return t;
}

std::vector<std::string> VisibleNames(TTable& table) {
  std::vector<std::string> names;
  // Walks from the current record to Eof, so it uses up the cursor; the upper-case "JMENO" works
  // only because lookup ignores case.
  for (; !table.Eof(); table.Next()) names.push_back(table.FieldByName("JMENO").ValueText());
  return names;
}

std::string FailureOf(TTable& table) {
  try {
    // Only EDatabaseError is caught, so any other exception leaves the helper and fails the test;
    // "opened" marks a table that became active.
    table.SetActive(true);
  } catch (const EDatabaseError& e) {
    // A failed open must leave the table inactive.
    EXPECT_FALSE(table.Active());
    return e.what();
  }
  return "opened";
}

TEST(TTable, ReadsEveryRecordWithoutFilter) {
  TTable table;
  UseFake(table, People());
  table.SetActive(true);
  EXPECT_EQ(table.FieldCount(), 2);
  EXPECT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(VisibleNames(table), (std::vector<std::string>{"Ann", "Bob", "Cyd", "Dan"}));
  table.Next();  // past the end: nothing happens
  EXPECT_TRUE(table.Eof());
  table.SetActive(false);
  EXPECT_FALSE(table.Active());
  // Closing drops the fields: FieldCount stays 0 until the next open.
  EXPECT_EQ(table.FieldCount(), 0);
}

TEST(TTable, FilterShowsOnlyMatchingRecords) {
  struct Case {
    const char* filter;
    std::vector<std::string> names;
  } cases[] = {
      {"Aktivni=true", {"Ann", "Dan"}},
      {"aktivni = TRUE", {"Ann", "Dan"}},
      {"Aktivni=false", {"Bob"}},
      {"Jmeno='bob'", {"Bob"}},
  };
  // Each case uses a fresh table. The field name and the words true and false match ignoring case,
  // blanks around '=' are allowed, and the quoted 'bob' matches the stored name ignoring case as
  // well.
  for (const Case& c : cases) {
    TTable table;
    UseFake(table, People());
    table.SetFilter(c.filter);
    table.SetFiltered(true);
    table.SetActive(true);
    // The count is of the records the filter lets through.
    EXPECT_EQ(table.RecordCount(), static_cast<int32_t>(c.names.size())) << c.filter;
    EXPECT_EQ(VisibleNames(table), c.names) << c.filter;
  }
}

TEST(TTable, FilterOffOrEmptyShowsAll) {
  TTable table;
  UseFake(table, People());
  table.SetFilter("Aktivni=true");
  // With Filtered false, the Filter text is kept but not applied, so all four records show.
  table.SetFiltered(false);
  table.SetActive(true);
  EXPECT_EQ(VisibleNames(table).size(), 4u);
}

TEST(TTable, FilterOnNumbersMeansOne) {
  FakeTable t;
  // With a Smallint flag, "true" passes only the value 1, so the record holding 2 is left out
  // although it is nonzero, unlike the boolean 7 in People.
  t.fields = {{"Aktivni", ftSmallint, 0}, {"Jmeno", ftString, 5}};
  t.records = {{Bytes<int16_t>(1), std::string("a")}, {Bytes<int16_t>(2), std::string("b")}};
  TTable table;
  UseFake(table, t);
  table.SetFilter("Aktivni=true");
  table.SetFiltered(true);
  table.SetActive(true);
  EXPECT_EQ(VisibleNames(table), std::vector<std::string>{"a"});
}

TEST(TTable, FilterWithoutMatchesStartsAtTheEnd) {
  FakeTable t = People();
  // Dropping the first and last records leaves the flags 0 and null, which "Aktivni=true" never
  // passes, so the table opens already at Eof.
  t.records.erase(t.records.begin());
  t.records.pop_back();
  TTable table;
  UseFake(table, t);
  table.SetFilter("Aktivni=true");
  table.SetFiltered(true);
  table.SetActive(true);
  EXPECT_TRUE(table.Eof());
}

TEST(TTable, FilterFailuresAtOpening) {
  FakeTable noField;
  noField.fields = {{"Jmeno", ftString, 10}};
  FakeTable memo;
  memo.fields = {{"AKTIVNI", ftMemo, 0}};
  FakeTable bytes;
  bytes.fields = {{"Aktivni", ftBytes, 4}};
  FakeTable varBytes;
  varBytes.fields = {{"Aktivni", ftVarBytes, 4}};
  FakeTable graphic;
  graphic.fields = {{"Aktivni", ftGraphic, 0}};
  struct Case {
    FakeTable t;
    const char* message;
  } cases[] = {
      {noField, "ADR: Field 'Aktivni' not found"},
      {memo, "Field 'AKTIVNI' cannot be used in a filter expression"},
      {bytes, "Field 'Aktivni' cannot be used in a filter expression"},
      {varBytes, "Field 'Aktivni' cannot be used in a filter expression"},
      {graphic, "Field 'Aktivni' cannot be used in a filter expression"},
  };
  // The filter's field is checked when the table opens. A missing field fails with the
  // component-name prefix. Memo, bytes, varbytes and graphic fields fail without the prefix, and
  // their message spells the field as the table does (AKTIVNI), not as the filter does.
  for (const Case& c : cases) {
    TTable table;
    UseFake(table, c.t);
    table.SetFilter("Aktivni=true");
    table.SetFiltered(true);
    EXPECT_EQ(FailureOf(table), c.message);
  }
}

TEST(TTable, MissingTableName) {
  TTable table;
  UseFake(table, People());
  // Clearing the name set by UseFake makes opening fail on the empty TableName.
  table.SetTableName("");
  EXPECT_EQ(FailureOf(table), "Missing TableName property");
}

TEST(TTable, InvalidFieldSizes) {
  // Each of these columns alone stops the opening: a string of width 0 or over 8192, a BCD over
  // 32, and bytes or varbytes of width 0.
  const testing::FakeField bad[] = {
      {"S", ftString, 0}, {"S", ftString, 8193}, {"B", ftBCD, 33}, {"Y", ftBytes, 0}, {"V", ftVarBytes, 0}};
  for (const auto& f : bad) {
    FakeTable t;
    t.fields = {f};
    TTable table;
    UseFake(table, t);
    EXPECT_EQ(FailureOf(table), "Invalid field size") << f.name << f.size;
  }
  FakeTable widest;
  // Each limit itself is allowed: strings up to 8192, BCD up to 32 and bytes from 1. With no
  // records, the table still opens.
  widest.fields = {{"S", ftString, 8192}, {"B", ftBCD, 32}, {"Y", ftBytes, 1}};
  TTable table;
  UseFake(table, widest);
  EXPECT_EQ(FailureOf(table), "opened");
}

TEST(TTable, NamesAreUniqueIgnoringCaseAndUntypedColumnsLeftOut) {
  FakeTable t;
  // The ftUnknown and ftCursor columns get no field definition, leaving four of six. A later name
  // equal to an earlier one ignoring case gets the first free suffix: NAME becomes NAME_1, the
  // word column becomes name_2 because name_1 is taken, and Name_1 collides with NAME_1 and
  // becomes Name_1_1.
  t.fields = {{"Name", ftString, 4}, {"X", ftUnknown, 0}, {"NAME", ftInteger, 0}, {"name", ftCursor, 0},
              {"name", ftWord, 0},   {"Name_1", ftBoolean, 0}};
  // The record still holds a value for every driver column, the dropped ones included, so each
  // value stays at its driver position.
  t.records = {{std::string("ab"), std::string(), Bytes<int32_t>(5), std::string(), Bytes<uint16_t>(6),
                Bytes<uint16_t>(1)}};
  TTable table;
  UseFake(table, t);
  table.SetActive(true);
  ASSERT_EQ(table.FieldDefs().Count(), 4);
  const char* names[] = {"Name", "NAME_1", "name_2", "Name_1_1"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table.FieldDefs()[i].Name, names[i]);
  // The new names find the values of the renamed columns: the integer 5, the word 6 and the
  // boolean shown as True.
  EXPECT_EQ(table.FieldByName("name_1").ValueText(), "5");
  EXPECT_EQ(table.FieldByName("NAME_2").ValueText(), "6");
  EXPECT_EQ(table.FieldByName("Name_1_1").ValueText(), "True");
}

// Names from Windows tables are ANSI bytes: "Číslo" and "číslo" (Windows-1250
// C8 and E8, È and è in Windows-1252) are one name ignoring case.
TEST(TTable, NationalLettersIgnoreCaseToo) {
  FakeTable t;
  t.fields = {{"\xC8\xEDslo", ftInteger, 0}, {"\xE8\xEDslo", ftInteger, 0}};
  t.records = {{Bytes<int32_t>(1), Bytes<int32_t>(2)}};
  TTable table;
  UseFake(table, t);
  table.SetActive(true);
  // The second column, equal to the first ignoring case, gets the same _1 suffix as an ASCII
  // duplicate.
  EXPECT_EQ(table.FieldDefs()[1].Name, "\xE8\xEDslo_1");
  // An upper-case spelling finds the first column, whose value is 1.
  EXPECT_EQ(table.FieldByName("\xE8\xCDSLO").ValueText(), "1");
}

// Fields are found through an index built at opening: every one of many
// columns, by a name of other case, and none once the table is closed.
TEST(TTable, EveryFieldOfAWideTableIsFoundIgnoringCase) {
  // Twenty thousand columns are each looked up by a name in other case, so every entry of the
  // index is used.
  constexpr int kColumns = 20000;
  FakeTable t;
  std::vector<FakeValue> record;
  for (int i = 0; i < kColumns; ++i) {
    t.fields.push_back({"Col" + std::to_string(i), ftInteger, 0});
    record.push_back(Bytes<int32_t>(i));
  }
  t.records = {record};
  TTable table;
  UseFake(table, t);
  table.SetActive(true);
  for (int i = 0; i < kColumns; ++i) {
    const std::string name = "cOL" + std::to_string(i);
    ASSERT_EQ(table.FieldByName(name).ValueText(), std::to_string(i)) << name;
  }
  // "Col" is only a prefix of the names, and prefixes find nothing.
  EXPECT_EQ(table.FindField("Col"), nullptr);
  table.SetActive(false);
  // After closing, the names of the closed table are gone.
  EXPECT_EQ(table.FindField("Col0"), nullptr);
  UseFake(table, People());
  // Reopening over People builds the index from the new fields alone.
  table.SetActive(true);
  EXPECT_EQ(table.FindField("Col0"), nullptr);
  EXPECT_EQ(table.FieldByName("jmeno").ValueText(), "Ann");
}

TEST(TTable, FieldAttributes) {
  FakeTable t;
  t.fields = {{"S", ftString, 7}, {"M", ftMemo, 0}, {"I", ftInteger, 0}, {"C", ftBCD, 2}};
  TTable table;
  UseFake(table, t);
  table.SetActive(true);
  // A table with no records is at Eof right after opening.
  EXPECT_TRUE(table.Eof());
  // Transliterate is set for the string and memo columns only.
  EXPECT_TRUE(table.Fields(0).Transliterate());
  EXPECT_TRUE(table.Fields(1).Transliterate());
  EXPECT_FALSE(table.Fields(2).Transliterate());
  EXPECT_FALSE(table.Fields(3).Transliterate());
  // Size keeps the declared width, and for BCD the declared 2.
  EXPECT_EQ(table.Fields(0).Size(), 7);
  EXPECT_EQ(table.Fields(3).Size(), 2);
  EXPECT_EQ(table.Fields(3).DataType(), ftBCD);
}

TEST(TTable, LookupOfAnAbsentField) {
  TTable table;
  UseFake(table, People());
  table.SetActive(true);
  try {
    // FieldByName throws where FindField would give nullptr.
    table.FieldByName("Ulice");
    FAIL() << "no failure";
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "ADR: Field 'Ulice' not found");
  }
}

// A protected table: the opener fails as the engine does until the
// passwords it is given hold "tajne".
struct ProtectedOpener {
  // One entry per open, holding the passwords that open got, in order.
  std::vector<std::vector<std::string>> calls;  // the passwords of each open
  bool damaged = false;
  std::unique_ptr<engine::TableDriver> operator()(const engine::Passwords& passwords) {
    calls.emplace_back(passwords.begin(), passwords.end());
    // When damaged, every open fails as a damaged table, a failure no password mends.
    if (damaged) engine::ThrowEngineError("Damaged Paradox table: something.", "/t/chranena.db");
    for (std::string_view p : passwords)
      if (p == "tajne") return std::make_unique<FakeTableDriver>(People());
    // The failure tells an open given no passwords from one given only wrong ones, as the two
    // messages in the test below show.
    engine::ThrowPasswordFailure(passwords.empty(), "/t/chranena.db");
  }
};

// The session's question answers "tajne" every time, counted in `asked`.
// Answers every password question with "tajne", counting the questions.
TestQuestions AnswerTajne(int& asked) {
  // The lambda keeps a reference to `asked`, which must outlive the returned questions.
  return TestQuestions([&asked](const std::string&, bool) -> std::optional<platform::SecretText> {
    ++asked;
    return platform::SecretText("tajne");
  });
}

TEST(TTable, AProtectedTableAsksTheSessionUntilAPasswordFits) {
  const std::string required =
      "The table is password-protected and no password was given.\r\nFile: /t/chranena.db";
  const std::string wrong = "The table is password-protected and the password given is wrong.\r\nFile: /t/chranena.db";
  const struct {
    const char* name;
    std::vector<std::optional<std::string>> answers;  // nullopt: cancelled
    std::string failure;                              // "" : it opens
    size_t asked;
  } cases[] = {
      {"right at once", {"tajne"}, "", 1},
      {"wrong, then right", {"Tajne", "", "tajne"}, "", 3},
      {"cancelled", {std::nullopt}, required, 1},
      {"wrong, then cancelled", {"x", std::nullopt}, wrong, 2},
  };
  // Each case lists the answers in order; "Tajne" and the empty answer are refused, since only an
  // exact match opens. Opening first tries without a password, then once after each answer, each
  // time with all answers so far. A cancel stops it with the failure of the last try: the
  // no-password message when nothing was tried, the wrong-password message otherwise.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSession session;
    std::vector<bool> afterWrong;
    TestQuestions questions([&](const std::string& name, bool wrongBefore) -> std::optional<platform::SecretText> {
      // The question shows the table name converted to UTF-8 from the ANSI name set below.
      EXPECT_EQ(name, "chránená.db");
      afterWrong.push_back(wrongBefore);
      const auto& answer = c.answers.at(afterWrong.size() - 1);
      if (!answer) return std::nullopt;
      return platform::SecretText(*answer);
    });
    session.SetQuestions(&questions);
    ProtectedOpener opener;
    TTable table;
    table.SetTableName("chr\xE1nen\xE1.db");  // the name in the ANSI code page, shown in UTF-8
    table.SetSession(&session);
    table.SetDriverOpener([&](const std::string&, const std::string&, const engine::Passwords& p) { return opener(p); });
    EXPECT_EQ(FailureOf(table), c.failure.empty() ? "opened" : c.failure);
    ASSERT_EQ(afterWrong.size(), c.asked);
    // Only the first question comes without the wrong-password flag.
    for (size_t i = 0; i < afterWrong.size(); ++i) EXPECT_EQ(afterWrong[i], i > 0) << i;
    ASSERT_EQ(opener.calls.size(), c.failure.empty() ? c.asked + 1 : c.asked);  // no open after a cancel
    EXPECT_TRUE(opener.calls[0].empty());
    for (size_t i = 1; i < opener.calls.size(); ++i) EXPECT_EQ(opener.calls[i].size(), i) << "each answer joins the session";
    if (!c.failure.empty()) continue;
    // A later open in the run finds the password in the session: no question.
    TTable again;
    // A different table with the same session opens on the first try, because the session now
    // holds the accepted password, so nothing is asked.
    again.SetTableName("jina.db");
    again.SetSession(&session);
    ProtectedOpener second;
    again.SetDriverOpener([&](const std::string&, const std::string&, const engine::Passwords& p) { return second(p); });
    EXPECT_EQ(FailureOf(again), "opened");
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(afterWrong.size(), c.asked);
  }
}

// The filtered count opens the table a second time with the passwords of
// the session, asking nothing; when that fails, the count is of every record.
TEST(TTable, FilteredCountReadsTheTableAgainAskingNothing) {
  TSession session;
  int asked = 0;
  TestQuestions questions = AnswerTajne(asked);
  session.SetQuestions(&questions);
  ProtectedOpener opener;
  TTable table;
  table.SetTableName("chranena.db");
  table.SetSession(&session);
  table.SetDriverOpener([&](const std::string&, const std::string&, const engine::Passwords& p) { return opener(p); });
  table.SetFilter("Aktivni=true");
  table.SetFiltered(true);
  table.SetActive(true);
  // Only the two records with true flags are counted.
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(asked, 1);
  // Three opens happen: one without a password, one after the single answer, and the count's own
  // reopen with the session's passwords.
  ASSERT_EQ(opener.calls.size(), 3u);
  EXPECT_EQ(opener.calls[2], std::vector<std::string>{"tajne"});
  opener.damaged = true;
  // With the reopen failing, the count falls back to all four records and asks nothing, while the
  // open cursor still shows only the filtered records.
  EXPECT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(VisibleNames(table), (std::vector<std::string>{"Ann", "Dan"}));
}

// A byte the conversion gives as "?" is a lost character; a "?" stored as
// such is none. Counted over the string and memo values of the visible
// records, the first one's field and record (among the visible) noted.
TEST(TTable, LostCharactersOfTheVisibleRecords) {
  FakeTable t;
  t.fields = {{"Jmeno", ftString, 10}, {"Aktivni", ftBoolean, 0}, {"Pozn", ftMemo, 0}, {"Cislo", ftInteger, 0}};
  t.ansiShift = 0x7E;  // 0xC1 + 0x7E wraps round to '?'
  t.records = {{std::string("Co?"), Bytes<uint16_t>(1), std::string("ok?"), Bytes<int32_t>(63)},
               {std::string("A\xC1"), Bytes<uint16_t>(0), std::string("\xC1\xC1"), std::nullopt},
               {std::string("B"), Bytes<uint16_t>(1), std::string("x\xC1y\xC1"), std::nullopt},
               {std::string("\xC1\xC1"), Bytes<uint16_t>(1), std::nullopt, std::nullopt}};
  struct Case {
    bool filtered;
    int64_t count;
    const char* field;
    int64_t record;
  } cases[] = {{false, 7, "Jmeno", 2}, {true, 4, "Pozn", 2}};
  for (const Case& c : cases) {
    TTable table;
    UseFake(table, t);
    table.SetFilter("Aktivni=true");
    table.SetFiltered(c.filtered);
    table.SetActive(true);
    const std::optional<LostCharacters> lost = table.FindLostCharacters();
    ASSERT_TRUE(lost.has_value());
    EXPECT_EQ(lost->count, c.count);
    EXPECT_EQ(lost->field, c.field);
    EXPECT_EQ(lost->record, c.record);
  }
}

// Without a session, or for a failure no password mends, nothing is asked.
TEST(TTable, OnlyAPasswordFailureAsks) {
  for (const bool damaged : {false, true}) {
    TSession session;
    int asked = 0;
    TestQuestions questions = AnswerTajne(asked);
    session.SetQuestions(&questions);
    ProtectedOpener opener;
    opener.damaged = damaged;
    TTable table;
    table.SetTableName("chranena.db");
    // The session is set only in the damaged case. Without a session, a password failure asks
    // nothing, and with one a damaged table still asks nothing, so each case opens once.
    if (damaged) table.SetSession(&session);
    table.SetDriverOpener([&](const std::string&, const std::string&, const engine::Passwords& p) { return opener(p); });
    const std::string failure = FailureOf(table);
    EXPECT_NE(failure.find(damaged ? "Damaged" : "no password was given"), std::string::npos) << failure;
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(opener.calls.size(), 1u);
  }
}

}  // namespace
}  // namespace merivan
