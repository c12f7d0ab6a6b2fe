/*
 * TTable opens a table through its opener, retrying with the session's passwords. It then makes
 * fields for the columns whose engine kind has a store type and steps forward through the driver,
 * skipping the records the compiled filter rejects. Close undoes everything Open sets, so a failed
 * Open leaves the table closed. Filtered counts and the search for lost characters read the table
 * a second time through the same opener with questions silenced, so the main driver's position is
 * untouched.
 */
#include "merivan/store/ttable.h"

#include <algorithm>

#include "merivan/exceptions.h"
#include "merivan/platform/locale/ascii_text.h"
#include "merivan/platform/locale/codepage.h"
#include "merivan/store/engine_mapping.h"
#include "merivan/store/table_location.h"
#include "merivan/store/unique_names.h"
#include "merivan/store/value_text.h"

namespace merivan {

namespace {

// ftString of size 0 is rejected, while ftBCD accepts 0 places. Every other type takes its size as
// given.
bool ValidSize(TFieldType type, int size) {
  switch (type) {
    case ftString: return size >= 1 && size <= engine::kMaxStringSize;
    case ftBCD: return size >= 0 && size <= engine::kMaxBcdPlaces;
    case ftBytes:
    case ftVarBytes: return size >= 1 && size <= engine::kMaxBytesSize;
    default: return true;
  }
}

}  // namespace

// The default opener passes the session's questions only while askLogins_ is set. ReadAgain clears
// it, so a login is asked on the first opening and never on a second reading.
TTable::TTable()
    : opener_([this](const std::string& databaseName, const std::string& tableName,
                     const engine::Passwords& passwords) {
        return OpenTableDriver(databaseName, tableName, passwords,
                               session_ && askLogins_ ? session_->Questions() : nullptr);
      }) {}

TTable::~TTable() = default;

void TTable::SetFilter(const std::string& v) {
  filter_ = v;
  if (Active()) CompileFilter();
}

void TTable::SetFiltered(bool v) {
  filtered_ = v;
  if (Active()) CompileFilter();
}

void TTable::SetActive(bool v) {
  if (v == Active()) return;
  if (v) {
    Open();
  } else {
    Close();
  }
}

// This is checked before any driver is opened, so an empty name never reaches the file lookup.
void TTable::Open() {
  if (tableName_.empty()) throw EDatabaseError("Missing TableName property");
  driver_ = OpenDriver();
  try {
    std::vector<std::string> names;
    std::vector<TFieldType> types;
    // The area starts at the string area size and grows to the largest column's data area. One
    // buffer then serves every field's value text and the filter.
    size_t areaSize = engine::kStringAreaSize;
    const auto& columns = driver_->Fields();
    for (size_t i = 0; i < columns.size(); ++i) {
      const engine::FieldDescriptor& c = columns[i];
      const TFieldType type = FieldTypeOf(c.type);
      // Skipped columns leave gaps that driverIndex_ bridges: for example, with driver column 1 of
      // an unknown kind, fields 0 and 1 map to driver columns 0 and 2.
      if (type == ftUnknown) continue;  // a column the store cannot type
      if (!ValidSize(type, c.size)) throw EDatabaseError("Invalid field size");
      names.push_back(c.name);
      types.push_back(type);
      driverIndex_.push_back(i);
      areaSize = std::max(areaSize, engine::DataAreaSize(c.type, c.size));
    }
    MakeNamesUnique(names);
    for (size_t k = 0; k < names.size(); ++k) {
      fieldDefs_.Add(TFieldDef{names[k], types[k], columns[driverIndex_[k]].size});
    }
    // emplace keeps the first entry for a key, so two names with the same FieldNameKey both find
    // the earlier field.
    for (int k = 0; k < fieldDefs_.Count(); ++k) {
      fields_.push_back(std::make_unique<TField>(*this, driverIndex_[static_cast<size_t>(k)], fieldDefs_[k]));
      fieldIndex_.emplace(FieldNameKey(fieldDefs_[k].Name), static_cast<size_t>(k));
    }
    area_.assign(areaSize, 0);
    visible_ = 0;
    lostRecord_ = 0;
    // Only a driver that reports Lost at all is watched. NoteLostRecord clears the flag at the
    // first lost character.
    watchLost_ = driver_->Lost().has_value();
    // The filter needs fieldDefs_ and driverIndex_, so it is compiled after them. Next then moves
    // to the first visible record, setting eof_ on an empty or fully filtered table.
    CompileFilter();
    eof_ = false;
    Next();
  } catch (...) {
    // A throw from building the fields, compiling the filter or the first read leaves the table
    // closed, and the exception goes on to the caller.
    Close();
    throw;
  }
}

// A protected table that none of the session's passwords opens asks the
// session's question and tries again with the answer, until it opens or the
// question is cancelled; then the engine's last failure stands.
std::unique_ptr<engine::TableDriver> TTable::OpenDriver() {
  const engine::Passwords none;
  // afterWrongPassword is false only on the first question; later passes tell the question that a
  // given answer was already tried.
  for (bool afterWrongPassword = false;; afterWrongPassword = true) {
    std::optional<engine::EngineError> refused;
    auto driver = CallEngine([&]() -> std::unique_ptr<engine::TableDriver> {
      try {
        return opener_(databaseName_, tableName_, session_ ? session_->Passwords() : none);
      } catch (const engine::EngineError& e) {
        // Any other engine failure is rethrown to CallEngine; only a password refusal is kept for
        // a retry.
        if (!e.NeedsPassword()) throw;
        refused = e;
        return nullptr;
      }
    });
    if (driver) return driver;
    // The table name is in ANSI bytes, while the question takes UTF-8.
    const std::string shownName = platform::TextToUtf8(tableName_, platform::AnsiCodePage());
    // With no session, or a cancelled question, the engine's own refusal message ends the loop. An
    // answer joins the session's passwords, so the next pass tries it after all the earlier ones.
    if (!session_ || !session_->AskPassword(shownName, afterWrongPassword)) throw EDBEngineError(refused->what());
  }
}

void TTable::Close() {
  driver_.reset();
  fields_.clear();
  fieldIndex_.clear();
  fieldDefs_.Clear();
  driverIndex_.clear();
  compiled_.reset();
  area_.clear();
  // Closing also frees the scratch memory, not only its contents.
  area_.shrink_to_fit();
  eof_ = true;
}

void TTable::CompileFilter() {
  compiled_.reset();
  // A filter of blanks only, or Filtered off, compiles nothing, and Next then passes every record.
  if (filtered_ && !platform::TrimBlanks(filter_).empty()) {
    compiled_.emplace(filter_, Name, fieldDefs_, driverIndex_);
  }
}

// An unfiltered or empty table gives the driver's own count without a second reading.
int32_t TTable::RecordCount() {
  if (!driver_) return -1;
  const int32_t all = driver_->RecordCount();
  if (!compiled_ || all == 0) return all;
  return CountVisibleRecords().value_or(all);
}

// The passwords that opened the table open it again; a protected table's
// question and a database login are never asked for a second reading.
template <typename Visit>
bool TTable::ReadAgain(Visit&& visit) {
  // Clears askLogins_ while it exists and sets it back when it goes, also when the opener throws.
  struct AskingNothing {
    explicit AskingNothing(bool& ask) : ask_(ask) { ask_ = false; }
    ~AskingNothing() { ask_ = true; }
    bool& ask_;
  };
  const engine::Passwords none;
  try {
    std::unique_ptr<engine::TableDriver> reader;
    {
      // The scope silences only the opening; the reading runs with askLogins_ already restored.
      const AskingNothing quiet(askLogins_);
      reader = opener_(databaseName_, tableName_, session_ ? session_->Passwords() : none);
    }
    // A scratch area of the same size keeps the filter's reads out of area_, which holds the main
    // driver's value texts.
    std::vector<uint8_t> area(area_.size());
    while (reader->Next()) {
      // The same compiled filter runs on the second reader, so visit sees exactly the records that
      // Next makes visible.
      if (!compiled_ || compiled_->Matches(*reader, area.data())) visit(*reader);
    }
    return true;
  } catch (const engine::EngineError&) {
    return false;
  } catch (const Exception&) {
    return false;
  }
}

std::optional<int32_t> TTable::CountVisibleRecords() {
  int32_t visible = 0;
  if (!ReadAgain([&](engine::TableDriver&) { ++visible; })) return std::nullopt;
  return visible;
}

namespace {

// The characters that became "?" in the conversion of `stored` to `text`,
// byte for byte.
int64_t LostIn(const uint8_t* stored, const uint8_t* text, size_t n) {
  int64_t lost = 0;
  for (size_t i = 0; i < n; ++i) lost += text[i] == '?' && stored[i] != '?';
  return lost;
}

}  // namespace

std::optional<LostCharacters> TTable::FindLostCharacters() {
  if (const std::optional<engine::LostText> own = driver_ ? driver_->Lost() : std::nullopt) {
    LostCharacters lost;
    lost.count = own->count;
    if (own->count == 0) return lost;
    // The current record has not yet been left through Next, so its loss is noted here before
    // lostRecord_ is read.
    if (watchLost_ && compiled_) NoteLostRecord();
    // Without a filter, every driver row is visible, so the driver's own row is the answer.
    lost.record = compiled_ ? lostRecord_ : own->row;
    // own->index is a driver column. Mapping it back through driverIndex_ gives the field name,
    // which stays empty for a column without a field.
    const auto k = std::find(driverIndex_.begin(), driverIndex_.end(), own->index);
    if (k != driverIndex_.end()) lost.field = fieldDefs_[static_cast<int>(k - driverIndex_.begin())].Name;
    return lost;
  }
  struct TextColumn {
    size_t index;
    int size;
    bool memo;
    const std::string* name;
  };
  std::vector<TextColumn> columns;
  for (size_t k = 0; k < fields_.size(); ++k) {
    const TFieldDef& def = fieldDefs_[static_cast<int>(k)];
    const bool memo = def.DataType == ftMemo && fields_[k]->Transliterate();
    if (def.DataType == ftString || memo) columns.push_back({driverIndex_[k], def.Size, memo, &def.Name});
  }
  LostCharacters lost;
  // A table without string or memo fields has nothing to lose and is not read again.
  if (columns.empty()) return lost;
  std::vector<uint8_t> stored(area_.size()), text(area_.size());
  std::vector<uint8_t> memo, memoText;
  int64_t record = 0;
  const bool read = ReadAgain([&](engine::TableDriver& reader) {
    ++record;
    for (const TextColumn& c : columns) {
      int64_t here = 0;
      if (!c.memo) {
        // A null value holds no text and is skipped.
        if (!reader.ReadField(c.index, stored.data())) continue;
        // Only bytes within both the stored string and the converted text are compared, whichever
        // ends first.
        const size_t n = std::min(engine::StringLengthInArea(stored.data(), c.size), reader.ReadText(c.index, text.data()));
        here = LostIn(stored.data(), text.data(), n);
      } else {
        memo.resize(reader.BlobSize(c.index));
        // A blob may deliver fewer bytes than its size; only the n bytes read are converted and
        // compared.
        const size_t n = reader.ReadBlob(c.index, 0, static_cast<uint32_t>(memo.size()), memo.data());
        memoText.assign(memo.begin(), memo.begin() + static_cast<std::ptrdiff_t>(n));
        reader.ToAnsi(memoText.data(), n);
        here = LostIn(memo.data(), memoText.data(), n);
      }
      // The first loss fixes the field and the record. The record is counted from 1 among the
      // visited records, which are the visible ones.
      if (here > 0 && lost.count == 0) {
        lost.field = *c.name;
        lost.record = record;
      }
      lost.count += here;
    }
  });
  if (!read) return std::nullopt;
  return lost;
}

void TTable::Next() {
  if (eof_) return;
  // Notes whether the record now being left held the first lost character before the driver moves
  // past it.
  if (watchLost_ && compiled_) NoteLostRecord();
  CallEngine([this] {
    while (true) {
      if (!driver_->Next()) {
        eof_ = true;
        return;
      }
      if (!compiled_) return;
      // Matches reads fields into area_, the same scratch the fields use for their value texts.
      if (compiled_->Matches(*driver_, area_.data())) {
        ++visible_;
        return;
      }
    }
  });
}

void TTable::NoteLostRecord() {
  const std::optional<engine::LostText> lost = driver_->Lost();
  if (!lost || lost->count == 0) return;
  // visible_ is the number of the record being left: 3 when the third visible record held the
  // first loss. Watching then stops, so later losses do not move it.
  lostRecord_ = visible_;
  watchLost_ = false;
}

TField* TTable::FindField(const std::string& name) {
  const auto found = fieldIndex_.find(FieldNameKey(name));
  // On a closed table fieldIndex_ is empty, so every name gives null.
  return found == fieldIndex_.end() ? nullptr : fields_[found->second].get();
}

TField& TTable::FieldByName(const std::string& name) {
  if (TField* f = FindField(name)) return *f;
  throw EDatabaseError(Name + ": Field '" + name + "' not found");
}

}  // namespace merivan
