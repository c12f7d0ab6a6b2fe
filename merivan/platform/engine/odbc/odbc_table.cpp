#include "merivan/platform/engine/odbc/odbc_table.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/platform/engine/odbc/odbc_bounded_call.h"
#include "merivan/platform/engine/odbc/odbc_columns.h"
#include "merivan/platform/engine/odbc/odbc_driver.h"
#include "merivan/platform/engine/odbc/odbc_error.h"
#include "merivan/platform/engine/odbc/odbc_handles.h"
#include "merivan/platform/engine/odbc/odbc_profile.h"
#include "merivan/platform/engine/odbc/odbc_row_blocks.h"
#include "merivan/platform/engine/odbc/odbc_table_name.h"
#include "merivan/platform/engine/odbc/odbc_values.h"
#include "merivan/platform/locale/codepage.h"
#include "merivan/platform/locale/wide_text.h"

namespace merivan::engine::odbc {

namespace {

// Bytes of buffers for one block of rows, and the most rows a block holds.
constexpr size_t kBlockBytes = 1 << 20;
constexpr SQLULEN kMaxBlockRows = 1024;

std::string Ansi(const std::string& utf8) { return platform::Utf8ToCodePage(utf8, platform::AnsiCodePage()); }

[[noreturn]] void UnknownAlias(const std::string& dataSource) {
  ThrowOdbcError("Unknown database alias: " + Ansi(dataSource));
}

// Appends a connection-string value: as it is when it can stand so, else in
// braces (a closing brace inside doubled), so that ";" inside it stays its
// own. Drivers differ in taking braces off (psqlodbc does for PWD, not for
// UID), so only the values that need them get them.
void AppendValue(std::string_view value, platform::SecretText& out) {
  const bool plain = value.find_first_of(";{}") == std::string_view::npos &&
                     (value.empty() || (value.front() != ' ' && value.back() != ' '));
  if (plain) {
    out.Append(value);
    return;
  }
  out.Append("{");
  for (size_t i = 0; i < value.size(); ++i) {
    out.Append(value.substr(i, 1));
    if (value[i] == '}') out.Append("}");
  }
  out.Append("}");
}

DataSourceProfile ProfileOf(const std::string& dataSource) {
  if (!IsDataSourceName(dataSource)) UnknownAlias(dataSource);
  auto profile = DataSourceProfile::Read(dataSource);
  if (!profile) UnknownAlias(dataSource);
  const auto driver = profile->Value("Driver");
  if (!driver || driver->empty()) {
    ThrowOdbcError("The data source names no ODBC driver: its odbc.ini section has no Driver line" +
                   DataSourceLine(dataSource));
  }
  return *profile;
}

std::u16string Wide(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }

SQLWCHAR* WideArg(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

void SetQueryTimeout(const Statement& stmt, long seconds) {
  // Drivers that have no query timeout refuse it; the login timeout still applies.
  SQLSetStmtAttr(stmt.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
}

// A text column of the current row read with SQLGetData (catalog results).
std::string TextColumn(const Statement& stmt, SQLUSMALLINT column) {
  SQLWCHAR buf[1024];
  SQLLEN ind = 0;
  if (!SQL_SUCCEEDED(SQLGetData(stmt.get(), column, SQL_C_WCHAR, buf, sizeof buf, &ind)) || ind == SQL_NULL_DATA)
    return std::string();
  const size_t units = ind == SQL_NO_TOTAL ? 1023 : std::min<size_t>(static_cast<size_t>(ind) / sizeof(SQLWCHAR), 1023);
  return platform::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buf), units));
}

// The declared type of a result column, as the driver names it.
std::string TypeName(const Statement& stmt, SQLUSMALLINT column) {
  SQLWCHAR name[128] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLColAttributeW(stmt.get(), column, SQL_DESC_TYPE_NAME, name, sizeof name, &length, nullptr)))
    return std::string();
  const size_t units = std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(length, 0)) / sizeof(SQLWCHAR), 127);
  return platform::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(name), units));
}

std::string QuoteCharacter(const Connection& connection, DriverKind driver) {
  // mdbtools' driver leaves the answer unterminated for unixODBC to read
  // past; its SQL takes double quotes.
  if (driver == DriverKind::kMdbTools) return "\"";
  SQLWCHAR quote[8] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(connection.get(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)))
    return "\"";
  const size_t units = std::min<size_t>(static_cast<size_t>(length) / sizeof(SQLWCHAR), 7);
  return platform::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(quote), units));
}

// Seconds a statement and each fetch may take: the data source's
// QueryTimeout key when it holds a positive number, else the default.
long QueryTimeoutOf(const DataSourceProfile& profile) {
  const auto value = profile.Value("QueryTimeout");
  if (!value) return kQueryTimeoutSeconds;
  char* end = nullptr;
  const long seconds = std::strtol(value->c_str(), &end, 10);
  return end != value->c_str() && *end == '\0' && seconds > 0 && seconds <= 86400 ? seconds : kQueryTimeoutSeconds;
}

// The handles of one export and the blocks its rows are read into, shared
// with the thread that fetches: a fetch that outlasts the bound keeps them
// (BoundedCaller), as the driver may still write there.
struct Session {
  explicit Session(const std::string& dataSource) : env(dataSource), connection(env, dataSource) {}
  Environment env;
  Connection connection;
  std::vector<std::unique_ptr<Statement>> statements;  // freed only with the connection
  std::u16string sql;  // the text of the statement being run
  std::unique_ptr<BlockReader> reader;
  // The block whose lines are made, and the one being filled meanwhile.
  RowBlock blocks[2];
};


class OdbcTable : public TableDriver {
 public:
  OdbcTable(const std::string& dataSource, const DataSourceProfile& profile, const std::string& tableName,
            const std::optional<Login>& login);

  const std::vector<FieldDescriptor>& Fields() const override { return fields_; }
  int32_t RecordCount() const override { return recordCount_; }
  bool Next() override;
  bool ReadField(size_t index, uint8_t* area) override;
  size_t ReadText(size_t index, uint8_t* area) override;
  std::string_view OwnText(size_t index) const override;
  uint32_t BlobSize(size_t index) override;
  uint32_t ReadBlob(size_t index, uint32_t offset, uint32_t count, uint8_t* dst) override;
  // Text arrives as wide characters and is encoded to ANSI as it is read.
  void ToAnsi(uint8_t*, size_t) const override {}
  // The characters the conversion of the texts that were read lacked.
  std::optional<LostText> Lost() const override { return lost_; }

 private:
  void Connect(const DataSourceProfile& profile, const std::optional<Login>& login);
  // A call that waits for the server, within the timeout; past it the export fails.
  SQLRETURN Bounded(std::function<SQLRETURN()> call);
  // What a bounded call returned; throws when it timed out or faulted.
  SQLRETURN Returned(CallOutcome outcome, SQLRETURN rc) const;
  Statement& NewStatement();
  // Ends the result of `stmt`: the SQLite driver steps through one result
  // of a connection at a time, and reads any other whole.
  void Close(const Statement& stmt);
  // Runs `sql`; false with the diagnostics on `stmt` when it fails.
  bool Execute(Statement& stmt, const std::string& sql);
  std::vector<TableEntry> ListTables();
  TableEntry FindTable(const std::string& tableName);
  void CountRecords(const std::string& from);
  void DescribeColumns();
  // Every column of the result in order, dates and times cast to text.
  std::string SelectList(const std::string& quote) const;
  // Whether long texts are better read as the server's UTF-8 than as the
  // driver converts them: MariaDB's cuts long texts of some letters as it
  // converts them to UTF-16, and sends UTF-8 unless the data source asks
  // for another character set.
  bool TextsInUtf8();
  void BindBlock(bool utf8Text);
  // Starts filling the block after the current one.
  void StartFill();
  // Moves to the block being filled, once it is; starts the next.
  void NextBlock();
  // Throws what stopped the fill of `block`.
  [[noreturn]] void ThrowFillFailure(const RowBlock& block) const;
  // The memos and blobs of the current row, memos encoded to ANSI.
  void TakeWholes();
  // The memo or blob value of column `index` in the current row.
  const std::string& Whole(size_t index) const;
  // Where the value of column `index` in the current row is.
  const uint8_t* ValueOf(size_t index) const;
  SQLLEN IndicatorOf(size_t index) const;
  // ReadField, adding to `lost` (when given) the characters of a text the
  // ANSI code page lacks.
  bool Read(size_t index, uint8_t* area, size_t* lost);
  // Counts `count` lost characters of field `index` in the current row.
  void NoteLost(size_t index, size_t count) const;

  std::string dataSource_;
  DriverKind driver_;
  long timeout_;
  platform::Utf16Encoder ansi_;
  std::shared_ptr<Session> session_;
  Connection& connection_;
  Statement* stmt_ = nullptr;  // the rows' statement, the session's
  // Runs the calls that wait for the server, within the timeout.
  std::unique_ptr<BoundedCaller> fetcher_;
  int32_t recordCount_ = -1;
  std::vector<ColumnPlan> plans_;
  std::vector<std::string> columnNames_;  // UTF-8, every column of the result
  std::vector<FieldDescriptor> fields_;
  size_t block_ = 1;        // the current block of the session's two
  bool filling_ = false;    // the other block is being filled
  SQLULEN current_ = 0;     // the current row within the block
  bool started_ = false;
  bool done_ = false;
  int64_t row_ = 0;  // rows Next moved to
  // The memo or blob of each whole-value column in the current row (a memo
  // in ANSI; empty when NULL), and how many characters of the memo became "?".
  std::vector<std::string> wholes_;
  std::vector<size_t> wholeLost_;
  // Counted as texts are read, own texts too (read by a const accessor).
  mutable LostText lost_;
  // The own text of a value in ANSI, when the database's held other letters.
  mutable std::string ownText_;
};

OdbcTable::OdbcTable(const std::string& dataSource, const DataSourceProfile& profile, const std::string& tableName,
                     const std::optional<Login>& login)
    : dataSource_(dataSource),
      driver_(DriverKindOf(profile.DriverLibrary())),
      timeout_(QueryTimeoutOf(profile)),
      ansi_(platform::AnsiCodePage()),
      session_(std::make_shared<Session>(dataSource)),
      connection_(session_->connection) {
  Connect(profile, login);
  // A database file on this machine has no server to stop answering: the
  // SQLite driver's own busy timeout bounds its waits.
  if (driver_ != DriverKind::kSqlite && driver_ != DriverKind::kMdbTools)
    fetcher_ = std::make_unique<BoundedCaller>(std::chrono::seconds(timeout_), session_);
  const std::string from = QualifiedName(FindTable(tableName), QuoteCharacter(connection_, driver_));
  CountRecords(from);
  // Asked before the rows' statement runs, as a driver that streams rows
  // runs nothing else until they are read.
  const bool utf8Text = TextsInUtf8();
  stmt_ = &NewStatement();
  if (driver_ == DriverKind::kPostgres) {
    // psqlODBC parses and rewrites every date and time, even as text, and
    // mangles those it cannot read ('infinity', BC dates): those columns
    // come as PostgreSQL's own text instead.
    if (!Execute(*stmt_, "SELECT * FROM " + from + " WHERE 1=0"))
      ThrowCallFailure(SQL_HANDLE_STMT, stmt_->get(), dataSource_, "The statement failed");
    DescribeColumns();
    Close(*stmt_);
    if (!Execute(*stmt_, "SELECT " + SelectList(QuoteCharacter(connection_, driver_)) + " FROM " + from))
      ThrowCallFailure(SQL_HANDLE_STMT, stmt_->get(), dataSource_, "The statement failed");
  } else {
    if (!Execute(*stmt_, "SELECT * FROM " + from))
      ThrowCallFailure(SQL_HANDLE_STMT, stmt_->get(), dataSource_, "The statement failed");
    DescribeColumns();
  }
  BindBlock(utf8Text);
}

void OdbcTable::Connect(const DataSourceProfile& profile, const std::optional<Login>& login) {
  SQLSetConnectAttr(connection_.get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
  SQLSetConnectAttr(connection_.get(), SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout_), 0);
  // The password goes into this string only, which wipes itself.
  platform::SecretText text("DSN=" + dataSource_ + ";" + TuningKeys(driver_, profile));
  if (login) {
    text.Append("UID=");
    AppendValue(login->user, text);
    text.Append(";PWD=");
    AppendValue(login->password.View(), text);
    text.Append(";");
  }
  connection_.Connect(text.View());
}

SQLRETURN OdbcTable::Bounded(std::function<SQLRETURN()> call) {
  if (!fetcher_) return call();
  SQLRETURN rc = SQL_ERROR;
  const CallOutcome outcome = fetcher_->Run(std::move(call), rc);
  return Returned(outcome, rc);
}

SQLRETURN OdbcTable::Returned(CallOutcome outcome, SQLRETURN rc) const {
  switch (outcome) {
    case CallOutcome::kReturned: return rc;
    case CallOutcome::kTimedOut:
      ThrowOdbcError("The data source did not answer within " + std::to_string(timeout_) + " seconds" +
                     DataSourceLine(dataSource_));
    case CallOutcome::kFaulted: break;
  }
  ThrowOdbcError("The ODBC driver failed with an invalid memory access; the connection to the data source is lost" +
                 DataSourceLine(dataSource_));
}

Statement& OdbcTable::NewStatement() {
  session_->statements.push_back(std::make_unique<Statement>(connection_, dataSource_));
  Statement& stmt = *session_->statements.back();
  SetQueryTimeout(stmt, timeout_);
  return stmt;
}

void OdbcTable::Close(const Statement& stmt) {
  const SQLHSTMT s = stmt.get();
  Bounded([s] { return SQLFreeStmt(s, SQL_CLOSE); });
}

bool OdbcTable::Execute(Statement& stmt, const std::string& sql) {
  session_->sql = Wide(sql);
  const SQLHSTMT s = stmt.get();
  SQLWCHAR* text = WideArg(session_->sql);
  const auto length = static_cast<SQLINTEGER>(session_->sql.size());
  return SQL_SUCCEEDED(Bounded([s, text, length] { return SQLExecDirectW(s, text, length); }));
}

std::vector<TableEntry> OdbcTable::ListTables() {
  const Statement& stmt = NewStatement();
  const SQLHSTMT s = stmt.get();
  Check(Bounded([s] { return SQLTablesW(s, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }), SQL_HANDLE_STMT, s,
        dataSource_, "Cannot list the tables");
  std::vector<TableEntry> tables;
  while (true) {
    const SQLRETURN rc = Bounded([s] { return SQLFetch(s); });
    if (rc == SQL_NO_DATA) break;
    Check(rc, SQL_HANDLE_STMT, s, dataSource_, "Cannot list the tables");
    tables.push_back(TableEntry{TextColumn(stmt, 2), TextColumn(stmt, 3), TextColumn(stmt, 1)});
  }
  Close(stmt);
  return tables;
}

TableEntry OdbcTable::FindTable(const std::string& tableName) {
  if (auto found = ResolveTableName(tableName, ListTables())) return *found;
  // Not listed: the name as the database would read it. A listing can come
  // back empty without a word (SQLite's, of a locked or damaged file): the
  // database's answer to a query on the name tells what is wrong.
  const TableEntry asWritten = TableAsWritten(tableName);
  Statement& probe = NewStatement();
  if (Execute(probe, "SELECT * FROM " + QualifiedName(asWritten, QuoteCharacter(connection_, driver_)) + " WHERE 1=0")) {
    Close(probe);
    return asWritten;
  }
  std::string said = DiagnosticText(SQL_HANDLE_STMT, probe.get());
  if (said.empty()) said = "Table does not exist.";
  ThrowOdbcError(said + "\r\nTable: " + Ansi(tableName) + DataSourceLine(dataSource_));
}

void OdbcTable::CountRecords(const std::string& from) {
  Statement& count = NewStatement();
  if (!Execute(count, "SELECT COUNT(*) FROM " + from))
    ThrowCallFailure(SQL_HANDLE_STMT, count.get(), dataSource_, "The statement failed");
  // As text: mdbtools' driver gives text whatever type is asked for.
  char text[32] = {};
  SQLLEN ind = 0;
  const SQLHSTMT s = count.get();
  Check(Bounded([s] { return SQLFetch(s); }), SQL_HANDLE_STMT, s, dataSource_, "Cannot count the records");
  Check(SQLGetData(s, 1, SQL_C_CHAR, text, sizeof text, &ind), SQL_HANDLE_STMT, s, dataSource_,
        "Cannot count the records");
  Close(count);
  char* end = nullptr;
  const long long n = ind == SQL_NULL_DATA ? -1 : std::strtoll(text, &end, 10);
  recordCount_ = end == text || n < 0 || n > INT32_MAX ? -1 : static_cast<int32_t>(n);
}

std::string OdbcTable::SelectList(const std::string& quote) const {
  std::string list;
  size_t k = 0;
  for (size_t column = 0; column < columnNames_.size(); ++column) {
    if (!list.empty()) list += ", ";
    const std::string name = QuoteIdentifier(columnNames_[column], quote);
    while (k < plans_.size() && plans_[k].number < column + 1) ++k;
    const bool dateOrTime = k < plans_.size() && plans_[k].number == column + 1 &&
                            (plans_[k].fetch == Fetch::kDate || plans_[k].fetch == Fetch::kTime ||
                             plans_[k].fetch == Fetch::kTimestamp);
    list += dateOrTime ? "CAST(" + name + " AS text) AS " + name : name;
  }
  return list;
}

void OdbcTable::DescribeColumns() {
  SQLSMALLINT columns = 0;
  Check(SQLNumResultCols(stmt_->get(), &columns), SQL_HANDLE_STMT, stmt_->get(), dataSource_,
        "Cannot describe the result");
  for (SQLUSMALLINT number = 1; number <= static_cast<SQLUSMALLINT>(columns); ++number) {
    std::vector<SQLWCHAR> name(256);
    SQLSMALLINT nameLength = 0;
    ColumnDescription c;
    SQLSMALLINT nullable = 0;
    SQLRETURN rc = SQLDescribeColW(stmt_->get(), number, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
                                   &c.sqlType, &c.size, &c.decimalDigits, &nullable);
    if (SQL_SUCCEEDED(rc) && nameLength >= static_cast<SQLSMALLINT>(name.size())) {
      name.resize(static_cast<size_t>(nameLength) + 1);
      rc = SQLDescribeColW(stmt_->get(), number, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
                           &c.sqlType, &c.size, &c.decimalDigits, &nullable);
    }
    Check(rc, SQL_HANDLE_STMT, stmt_->get(), dataSource_, "Cannot describe the result");
    SQLLEN isUnsigned = SQL_FALSE;
    SQLColAttributeW(stmt_->get(), number, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
    c.isUnsigned = isUnsigned == SQL_TRUE;
    if (!WidthsHold(driver_)) c.typeName = TypeName(*stmt_, number);
    const std::u16string_view wideName(reinterpret_cast<const char16_t*>(name.data()),
                                       std::min(static_cast<size_t>(nameLength), name.size() - 1));
    ansi_.Append(wideName, c.name);
    columnNames_.push_back(platform::Utf16ToUtf8(wideName));
    if (auto plan = PlanColumn(c, number, ansi_.MaxBytesPerChar(), WidthsHold(driver_))) {
      plans_.push_back(*plan);
      fields_.push_back(plan->field);
    }
  }
  wholes_.resize(plans_.size());
  wholeLost_.resize(plans_.size());
}

bool OdbcTable::TextsInUtf8() {
  if (driver_ != DriverKind::kMariaDb) return false;
  Statement& query = NewStatement();
  if (!Execute(query, "SELECT @@character_set_results"))
    ThrowCallFailure(SQL_HANDLE_STMT, query.get(), dataSource_, "The statement failed");
  const SQLHSTMT s = query.get();
  Check(Bounded([s] { return SQLFetch(s); }), SQL_HANDLE_STMT, s, dataSource_, "Cannot read the character set");
  const std::string charset = TextColumn(query, 1);
  Close(query);
  return charset.rfind("utf8", 0) == 0;
}

void OdbcTable::BindBlock(bool utf8Text) {
  const SQLHSTMT s = stmt_->get();
  session_->reader = std::make_unique<BlockReader>(s, plans_, kBlockBytes, kMaxBlockRows, utf8Text);
  Check(session_->reader->Bind(), SQL_HANDLE_STMT, s, dataSource_, "Cannot bind a column");
}

void OdbcTable::StartFill() {
  RowBlock& block = session_->blocks[1 - block_];
  BlockReader& reader = *session_->reader;
  filling_ = true;
  if (!fetcher_) {
    reader.Fill(block);
    return;
  }
  fetcher_->Start([&reader, &block] {
    reader.Fill(block);
    return SQL_SUCCESS;
  });
}

void OdbcTable::NextBlock() {
  const RowBlock& used = session_->blocks[block_];
  if (started_ && (used.end || used.failure != FillFailure::kNone)) {
    if (used.failure != FillFailure::kNone) ThrowFillFailure(used);
    done_ = true;
    return;
  }
  if (!filling_) StartFill();
  filling_ = false;
  if (fetcher_) {
    SQLRETURN rc = SQL_SUCCESS;
    const CallOutcome outcome = fetcher_->Wait(rc);
    Returned(outcome, rc);
  }
  block_ = 1 - block_;
  const RowBlock& block = session_->blocks[block_];
  // The next rows are fetched while the lines of these are made.
  if (!block.end && block.failure == FillFailure::kNone) StartFill();
  if (block.rows == 0) {
    if (block.failure != FillFailure::kNone) ThrowFillFailure(block);
    done_ = true;
  }
}

void OdbcTable::ThrowFillFailure(const RowBlock& block) const {
  switch (block.failure) {
    case FillFailure::kMemory:
      ThrowOdbcError("Not enough memory to read the records" + DataSourceLine(dataSource_));
    case FillFailure::kRecord:
      ThrowCallFailure(SQL_HANDLE_STMT, stmt_->get(), dataSource_, "Cannot read a record");
    case FillFailure::kValue:
      ThrowCallFailure(SQL_HANDLE_STMT, stmt_->get(), dataSource_, "Cannot read a value");
    case FillFailure::kFetch:
    case FillFailure::kNone:
      break;
  }
  ThrowCallFailure(SQL_HANDLE_STMT, stmt_->get(), dataSource_, "Cannot read the records");
}

bool OdbcTable::Next() {
  if (done_) return false;
  if (!started_ || current_ + 1 >= session_->blocks[block_].rows) {
    NextBlock();
    started_ = true;
    if (done_) return false;
    current_ = 0;
  } else {
    ++current_;
  }
  ++row_;
  TakeWholes();
  return true;
}

void OdbcTable::TakeWholes() {
  RowBlock& block = session_->blocks[block_];
  for (size_t k = 0; k < plans_.size(); ++k) {
    if (!IsWholeValueFetch(plans_[k].fetch)) continue;
    WholeValue& value = block.wholes[k][current_];
    std::string& whole = wholes_[k];
    whole.clear();
    wholeLost_[k] = 0;
    if (value.isNull) continue;
    if (plans_[k].cType == SQL_C_WCHAR) {
      ansi_.Append(value.text, whole, &wholeLost_[k]);
    } else {
      whole.swap(value.bytes);
    }
  }
}

const uint8_t* OdbcTable::ValueOf(size_t index) const {
  return session_->blocks[block_].data[index].data() + current_ * plans_[index].bufferBytes;
}

SQLLEN OdbcTable::IndicatorOf(size_t index) const {
  return session_->blocks[block_].indicators[index][current_];
}

bool OdbcTable::ReadField(size_t index, uint8_t* area) { return Read(index, area, nullptr); }

// The texts the export writes come through here: what they lost is counted
// as they are converted, once per value written.
size_t OdbcTable::ReadText(size_t index, uint8_t* area) {
  size_t lost = 0;
  if (!Read(index, area, &lost)) return 0;
  if (lost != 0) NoteLost(index, lost);
  return StringLengthInArea(area, fields_[index].size);
}

void OdbcTable::NoteLost(size_t index, size_t count) const {
  if (lost_.count == 0) {
    lost_.index = index;
    lost_.row = row_;
  }
  lost_.count += static_cast<int64_t>(count);
}

bool OdbcTable::Read(size_t index, uint8_t* area, size_t* lost) {
  if (!started_ || done_ || index >= plans_.size() || IsWholeValueFetch(plans_[index].fetch)) ThrowNoSuchField();
  const ColumnPlan& p = plans_[index];
  switch (StoreValue(p, ValueOf(index), IndicatorOf(index), ansi_, area, lost)) {
    case Stored::kValue: return true;
    case Stored::kNull: return false;
    case Stored::kOwnText:
      if (OwnTextOf(p, ValueOf(index)).size() > kMaxOwnText) break;
      return false;
    case Stored::kCut:
      ThrowOdbcError("The value of field '" + p.field.name + "' is longer than the driver delivers" +
                     DataSourceLine(dataSource_));
  }
  ThrowOdbcError("Value of field '" + p.field.name + "' is out of range" + DataSourceLine(dataSource_));
}

std::string_view OdbcTable::OwnText(size_t index) const {
  if (!started_ || done_ || index >= plans_.size() || IsWholeValueFetch(plans_[index].fetch) ||
      IndicatorOf(index) == SQL_NULL_DATA)
    return {};
  const std::string_view text = OwnTextOf(plans_[index], ValueOf(index));
  // Digits and dates are ASCII; a text where a number was (SQLite's) is UTF-8.
  if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
    return text;
  size_t lost = 0;
  ownText_.clear();
  ansi_.Append(platform::Utf8ToUtf16(text), ownText_, &lost);
  if (lost != 0) NoteLost(index, lost);
  return ownText_;
}

const std::string& OdbcTable::Whole(size_t index) const {
  if (!started_ || done_ || index >= plans_.size() || !IsWholeValueFetch(plans_[index].fetch)) ThrowNoSuchField();
  return wholes_[index];
}

uint32_t OdbcTable::BlobSize(size_t index) {
  const std::string& whole = Whole(index);
  if (const size_t lost = wholeLost_[index]) NoteLost(index, lost);
  return static_cast<uint32_t>(std::min<size_t>(whole.size(), UINT32_MAX));
}

uint32_t OdbcTable::ReadBlob(size_t index, uint32_t offset, uint32_t count, uint8_t* dst) {
  const std::string& whole = Whole(index);
  if (offset >= whole.size()) return 0;
  const size_t n = std::min<size_t>(count, whole.size() - offset);
  std::memcpy(dst, whole.data() + offset, n);
  return static_cast<uint32_t>(n);
}

}  // namespace

bool IsDataSourceName(const std::string& name) {
  return !name.empty() && name.find_first_of(";{}=[]") == std::string::npos;
}

std::unique_ptr<TableDriver> OpenOdbcTable(const std::string& dataSource, const std::string& tableName,
                                           const std::optional<Login>& login) {
  return std::make_unique<OdbcTable>(dataSource, ProfileOf(dataSource), tableName, login);
}

std::optional<std::string> UserToAskFor(const std::string& dataSource) {
  const DataSourceProfile profile = ProfileOf(dataSource);
  if (profile.HasPassword()) return std::nullopt;
  return profile.UserName();
}

}  // namespace merivan::engine::odbc
