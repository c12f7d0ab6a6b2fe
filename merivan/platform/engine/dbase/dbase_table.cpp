/*
 * Reads a dBASE or FoxPro table file forward, record by record, for the engine's TableDriver
 * interface. The constructor reads the header and maps each column to a DbaseField, setting the
 * _NullFlags column aside. It then picks the byte map to ANSI from the language driver, opens a
 * memo file only when a memo field exists, checks the file length against the header's record
 * count, and counts the records not marked deleted. Next walks the records in file order through a
 * buffer of whole records read ahead, skipping those whose first byte is '*'. ReadField, ReadText,
 * BlobSize and ReadBlob all read the record Next last returned, and memo locations are cached per
 * field for that record.
 */
#include "merivan/platform/engine/dbase/dbase_table.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/platform/engine/dbase/dbase_codepage.h"
#include "merivan/platform/engine/dbase/dbase_fields.h"
#include "merivan/platform/engine/dbase/dbase_header.h"
#include "merivan/platform/engine/dbase/dbase_memo.h"
#include "merivan/platform/locale/codepage.h"
#include "merivan/platform/threads/signal_free_thread.h"

namespace merivan::engine {

namespace {

// Size of the read-ahead buffer. The constructor rounds it down to whole records but keeps at
// least one, so 1000-byte records give 262 records (262000 bytes).
constexpr size_t kBufferBytes = 256 * 1024;
// A table of this many bytes or more has its deletion marks counted by two
// threads, half the records each: the count is the kernel copying the file
// to us, which two cores do faster than one.
constexpr uint64_t kCountInHalvesBytes = 4 * 1024 * 1024;

// Picks the memo file layout from the table's flavour: both FoxPro flavours share one, dBASE 4 and
// level 7 share another, and every other flavour falls back to the dBASE 3 layout.
MemoFormat MemoFormatOf(const DbaseHeader& h) {
  switch (h.flavour) {
    case DbaseFlavour::kFoxPro:
    case DbaseFlavour::kVisualFoxPro: return MemoFormat::kFoxPro;
    case DbaseFlavour::kDbase4:
    case DbaseFlavour::kLevel7: return MemoFormat::kDbase4;
    default: return MemoFormat::kDbase3;
  }
}

// A memo field holds only a reference in the record, and its value lives in the memo file, so
// InRecord reports it false.
bool IsMemo(const DbaseField& f) {
  return f.storage == DbaseStorage::kMemoText || f.storage == DbaseStorage::kMemoBinary;
}

// The fields of a record in its bytes; everything but memos decodes from them alone.
class alignas(kRecordFormatAlignment) DbaseRecords final : public RecordFormat {
 public:
  // Only the columns that map to a field, in column order; positions here are the field indexes
  // that callers pass.
  std::vector<DbaseField> fields;
  // The _NullFlags column when the table has one; without it no field reads as null by flag or as
  // shortened.
  std::optional<DbaseColumn> nullFlags;
  platform::ByteMap toAnsi;
  // Derived from toAnsi in the constructor and passed along with it to each conversion helper.
  bool keepsAscii = false;
  uint32_t recordSize = 0;

  void ToAnsi(uint8_t* bytes, size_t count) const { ConvertBytes(toAnsi, keepsAscii, bytes, count); }
  // Bit n is in byte n/8 of the _NullFlags column, least significant bit first, so bit 10 is bit 2
  // of the second byte. A negative bit (a field without that flag), a missing column or a bit past
  // the column's length all read as not set.
  bool FlagSet(const uint8_t* record, int bit) const {
    if (bit < 0 || !nullFlags || static_cast<uint32_t>(bit / 8) >= nullFlags->length) return false;
    return (record[nullFlags->offset + bit / 8] >> (bit % 8)) & 1;
  }

  size_t RecordSize() const override { return recordSize; }
  bool InRecord(size_t index) const override { return index < fields.size() && !IsMemo(fields[index]); }
  // A null gives false without calling decode; otherwise the field's own decoder fills the area
  // and its result is returned.
  bool ReadField(const uint8_t* record, size_t index, uint8_t* area) const override {
    const DbaseField& f = fields[index];
    const uint8_t* raw;
    uint32_t length;
    return Stored(record, f, raw, length) && f.decode(f, raw, length, area);
  }
  // Characters are measured where they are stored and converted in one copy.
  size_t ReadText(const uint8_t* record, size_t index, uint8_t* area) const override {
    const DbaseField& f = fields[index];
    const uint8_t* raw;
    uint32_t length;
    if (!Stored(record, f, raw, length)) return 0;
    // Types other than C and V are decoded into the area first, then measured there and converted
    // in place.
    if (f.storage != DbaseStorage::kCharacters && f.storage != DbaseStorage::kVarCharacters) {
      if (!f.decode(f, raw, length, area)) return 0;
      const size_t n = StringLengthInArea(area, f.size);
      ToAnsi(area, n);
      return n;
    }
    // C and V bytes convert straight from the record into the area, and the returned count is the
    // text length.
    return ConvertText(toAnsi, keepsAscii, raw, length, area);
  }

 private:
  // The stored bytes of a field, fewer for a short V / Q value; false for null.
  bool Stored(const uint8_t* record, const DbaseField& f, const uint8_t*& raw, uint32_t& length) const {
    raw = record + f.column.offset;
    length = f.column.length;
    if (nullFlags) {
      if (FlagSet(record, f.nullBit)) return false;
      // A shortened V / Q value keeps its length in its own last byte, capped below the column
      // length. For a 6-byte column, a last byte of 2 gives 2 bytes and a last byte of 200 gives
      // 5.
      if (FlagSet(record, f.varLengthBit)) length = std::min<uint32_t>(raw[length - 1], length - 1);
    }
    return true;
  }
};

// One open table, built by OpenDbaseTable and read forward only; every field read refers to the
// record Next last returned.
class DbaseTable : public TableDriver {
 public:
  DbaseTable(const std::string& path, const TableFiles& files);

  const std::vector<FieldDescriptor>& Fields() const override { return descriptors_; }
  int32_t RecordCount() const override { return liveRecords_; }
  bool Next() override;
  bool ReadField(size_t index, uint8_t* area) override;
  // FieldAt is called only for its throw on a bad index or on no current record.
  size_t ReadText(size_t index, uint8_t* area) override {
    FieldAt(index);
    return records_.ReadText(current_, index, area);
  }
  uint32_t BlobSize(size_t index) override;
  uint32_t ReadBlob(size_t index, uint32_t offset, uint32_t count, uint8_t* dst) override;
  void ToAnsi(uint8_t* bytes, size_t count) const override { records_.ToAnsi(bytes, count); }
  const RecordFormat* Format() const override { return &records_; }
  const uint8_t* CurrentRecord() const override { return current_; }

 private:
  // Throws an EngineError naming the file, adding the closing full stop to the message.
  [[noreturn]] void Damaged(const std::string& what) const {
    ThrowEngineError(what + ".", file_.Path());
  }
  void MapColumns();
  void CountLiveRecords();
  // Deletion marks of the records from `first` to `end`, read through `buffer`.
  uint64_t CountDeleted(uint64_t first, uint64_t end, std::vector<uint8_t>& buffer) const;
  // Fills the buffer with the records from `first` (0-based, in file order) on.
  void ReadAhead(uint64_t first);
  const DbaseField& FieldAt(size_t index) const;
  const MemoSpan& Memo(size_t index);

  ReadOnlyFile file_;
  DbaseHeader header_;
  DbaseRecords records_;
  std::vector<FieldDescriptor> descriptors_;
  std::unique_ptr<MemoFile> memo_;
  int32_t liveRecords_ = 0;

  std::vector<uint8_t> buffer_;  // whole records read ahead
  uint64_t bufferFirst_ = 0;     // index of the buffer's first record
  // The number of records now in the buffer, fewer than it holds near the table's end. It is zero
  // before the first read, so the first Next always reads.
  uint64_t bufferCount_ = 0;
  uint64_t next_ = 0;  // index of the record Next looks at first
  // Points into buffer_, so it is valid only until the next ReadAhead. It is null before the first
  // Next and after the end.
  const uint8_t* current_ = nullptr;
  // Once Next has run out, it keeps returning false without reading again.
  bool ended_ = false;

  // Memo values already located, by field index, each with the record it belongs to.
  struct LocatedMemo {
    MemoSpan span;
    // No record has this index, so a fresh entry is never taken as already located.
    uint64_t record = UINT64_MAX;
  };
  // Sized to the fields in the constructor, so Memo indexes it with no check beyond FieldAt's.
  std::vector<LocatedMemo> memos_;
};

DbaseTable::DbaseTable(const std::string& path, const TableFiles& files)
    : file_(files.Open(path)), header_(ReadDbaseHeader(file_)) {
  MapColumns();

  // A level 7 table names its language driver. When that name gives no code page, or for any other
  // flavour, the language driver byte decides.
  int codePage = 0;
  if (header_.flavour == DbaseFlavour::kLevel7) codePage = LanguageDriverNameCodePage(header_.languageDriverName);
  if (codePage == 0) codePage = LanguageDriverCodePage(header_.languageDriver);
  records_.toAnsi = TableToAnsiMap(codePage, TableAnsiCodePage(codePage));
  records_.keepsAscii = KeepsAscii(records_.toAnsi);
  records_.recordSize = header_.recordSize;

  // Names are converted with the same map as values, on copies, so the header keeps its stored
  // bytes.
  for (const DbaseField& f : records_.fields) {
    std::string name = f.column.name;
    ToAnsi(reinterpret_cast<uint8_t*>(name.data()), name.size());
    descriptors_.push_back(FieldDescriptor{name, f.type, f.size});
  }

  const std::vector<DbaseField>& fields = records_.fields;
  // Without a memo field no memo file is opened and memo_ stays null, which Memo and ReadBlob
  // treat as empty values.
  if (std::any_of(fields.begin(), fields.end(), IsMemo)) memo_ = OpenMemoBeside(path, MemoFormatOf(header_), files);
  memos_.resize(fields.size());

  // How many whole records fit after the header; a partial last record is not counted. A header
  // claiming more is rejected before any record is read.
  const uint64_t room = (file_.Size() - header_.headerSize) / header_.recordSize;
  if (room < header_.recordCount) Damaged("The table file holds fewer records than its header says");
  buffer_.resize(std::max<size_t>(1, kBufferBytes / header_.recordSize) * header_.recordSize);
  // Must follow the buffer sizing, since the count reads through buffer_.
  CountLiveRecords();
}

// Visual FoxPro numbers the bits of _NullFlags in column order: first a V
// or Q column's "shorter" bit, then a nullable column's null bit.
void DbaseTable::MapColumns() {
  int bit = 0;
  const bool vfp = header_.flavour == DbaseFlavour::kVisualFoxPro;
  for (const DbaseColumn& c : header_.columns) {
    std::string problem;
    std::optional<DbaseField> f = MapDbaseColumn(c, header_.flavour, &problem);
    // A problem reported for any column rejects the whole table, even for a column that would be
    // left out.
    if (!problem.empty()) Damaged(problem);
    // A column of unknown type maps to nothing and is skipped, so later fields take lower indexes.
    if (!f) continue;
    if (f->storage == DbaseStorage::kNullFlags) {
      records_.nullFlags = c;
      continue;
    }
    if (vfp && (f->storage == DbaseStorage::kVarCharacters || f->storage == DbaseStorage::kVarBinary))
      f->varLengthBit = bit++;
    // Flag 0x02 marks a nullable column. A nullable V column takes two bits, its shorter bit
    // first.
    if (vfp && (c.flags & 0x02)) f->nullBit = bit++;
    records_.fields.push_back(*f);
  }
}

void DbaseTable::CountLiveRecords() {
  const uint64_t records = header_.recordCount;
  uint64_t deleted = 0;
  // Small tables get one pass on this thread. At 100 bytes a record, 50000 records (5000000 bytes)
  // are split and 40000 are not.
  if (records * header_.recordSize < kCountInHalvesBytes) {
    deleted = CountDeleted(0, records, buffer_);
  } else {
    // This thread counts records 0 to half through buffer_, and the helper counts the rest through
    // its own buffer. For 7 records half is 3, so the helper takes 4.
    const uint64_t half = records / 2;
    uint64_t upper = 0;
    std::exception_ptr upperFailure;
    std::thread helper = platform::SignalFreeThread([&] {
      try {
        std::vector<uint8_t> buffer(buffer_.size());
        upper = CountDeleted(half, records, buffer);
      } catch (...) {
        // The helper's exception is carried out to be rethrown on this thread after the join.
        upperFailure = std::current_exception();
      }
    });
    try {
      deleted = CountDeleted(0, half, buffer_);
    } catch (...) {
      // The helper uses this frame's locals by reference, so it must end before the exception
      // leaves.
      if (helper.joinable()) helper.join();
      throw;
    }
    // Only after the join are upper and upperFailure read, when the helper has finished writing
    // them.
    if (helper.joinable())
      helper.join();
    else  // no thread to count beside us: both halves are counted here
      upper = CountDeleted(half, records, buffer_);
    if (upperFailure) std::rethrow_exception(upperFailure);
    deleted += upper;
  }
  const uint64_t live = records - deleted;
  // Deletions only lower the count, but a header count past INT32_MAX with few deletions cannot
  // fit RecordCount's int32.
  if (live > INT32_MAX) Damaged("The table holds more records than can be counted");
  liveRecords_ = static_cast<int32_t>(live);
}

// Only the deletion marks are looked at, a buffer at a time.
uint64_t DbaseTable::CountDeleted(uint64_t first, uint64_t end, std::vector<uint8_t>& buffer) const {
  const size_t size = header_.recordSize;
  const uint64_t perBuffer = buffer.size() / size;
  uint64_t deleted = 0;
  // `first` moves a buffer at a time, and the last read takes only what is left: 600 records at
  // 262 a buffer read as 262, 262 and 76.
  for (; first < end; first += perBuffer) {
    const uint64_t count = std::min(perBuffer, end - first);
    file_.ReadExactly(header_.headerSize + first * size, static_cast<size_t>(count * size), buffer.data(),
                      "The table file ends inside a record.");
    const uint8_t* const stop = buffer.data() + count * size;
    // Each record's first byte is its deletion mark, and only '*' counts.
    for (const uint8_t* mark = buffer.data(); mark < stop; mark += size) deleted += *mark == '*';
  }
  return deleted;
}

// Needs first < recordCount, which Next keeps, so the subtraction cannot wrap and at least one
// record is read.
void DbaseTable::ReadAhead(uint64_t first) {
  bufferFirst_ = first;
  bufferCount_ = std::min<uint64_t>(buffer_.size() / header_.recordSize, header_.recordCount - first);
  const size_t bytes = static_cast<size_t>(bufferCount_ * header_.recordSize);
  file_.ReadExactly(header_.headerSize + first * header_.recordSize, bytes, buffer_.data(),
                    "The table file ends inside a record.");
}

bool DbaseTable::Next() {
  if (ended_) return false;
  while (next_ < header_.recordCount) {
    // A record outside the buffer's window starts a new read at that record, so reading forward
    // reads each stretch of the file once.
    if (next_ < bufferFirst_ || next_ >= bufferFirst_ + bufferCount_) ReadAhead(next_);
    // next_ moves past this record here, which is why Memo takes next_ - 1 as the current record.
    const uint8_t* record = buffer_.data() + (next_++ - bufferFirst_) * header_.recordSize;
    if (record[0] == '*') continue;
    current_ = record;
    return true;
  }
  // With current_ cleared, field reads after the end throw in FieldAt.
  current_ = nullptr;
  ended_ = true;
  return false;
}

const DbaseField& DbaseTable::FieldAt(size_t index) const {
  if (index >= records_.fields.size() || !current_) ThrowNoSuchField();
  return records_.fields[index];
}

bool DbaseTable::ReadField(size_t index, uint8_t* area) {
  FieldAt(index);
  return records_.ReadField(current_, index, area);
}

const MemoSpan& DbaseTable::Memo(size_t index) {
  const DbaseField& f = FieldAt(index);
  LocatedMemo& located = memos_[index];
  const uint64_t record = next_ - 1;  // the current one
  // The span is found once per field per record, and later BlobSize and ReadBlob calls on that
  // record reuse it.
  if (located.record != record) {
    // Reset first, so a non-memo field, a null, a missing memo file or block 0 all give length
    // zero.
    located.span = MemoSpan{};
    // A table whose memo file is gone shows its memo values as empty.
    if (IsMemo(f) && !records_.FlagSet(current_, f.nullBit) && memo_) {
      const std::optional<uint32_t> block = DbaseMemoBlock(f, current_ + f.column.offset);
      // Bytes that give no block number make the memo file throw; block 0 is read as no value.
      if (!block) memo_->ThrowOutside();
      if (*block != 0) located.span = memo_->Locate(*block);
    }
    located.record = record;
  }
  return located.span;
}

uint32_t DbaseTable::BlobSize(size_t index) { return Memo(index).length; }

uint32_t DbaseTable::ReadBlob(size_t index, uint32_t offset, uint32_t count, uint8_t* dst) {
  const MemoSpan& span = Memo(index);
  // An empty span needs no read, and the memo_ check covers a table with no memo file.
  if (span.length == 0 || !memo_) return 0;
  return memo_->Read(span, offset, count, dst);
}

}  // namespace

// A failure reading the header, the columns or the deletion marks throws out of the constructor,
// so no half-opened table is returned.
std::unique_ptr<TableDriver> OpenDbaseTable(const std::string& path, const TableFiles& files) {
  return std::make_unique<DbaseTable>(path, files);
}

}  // namespace merivan::engine
