/*
 * Turns an executed statement's rows into RowBlocks. The constructor works out which columns can
 * be bound and how many rows fit a block. Bind must run once before any Fill, and chooses between
 * two modes. In row-array mode each block's own buffers are bound and one SQLFetch fills many
 * rows. In row mode scratch_ is bound, and each row is fetched, copied into the block, and its
 * remaining columns are read with SQLGetData. Fill never throws a fetch or read failure: it
 * records the failure in the block, keeping the rows read before it.
 */
#include "merivan/platform/engine/odbc/odbc_row_blocks.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "merivan/platform/locale/wide_text.h"

namespace merivan::engine::odbc {

namespace {

// Pieces in which whole values (memos, blobs) are read.
constexpr SQLLEN kPieceBytes = 64 * 1024;

}  // namespace

BlockReader::BlockReader(SQLHSTMT stmt, std::vector<ColumnPlan> plans, size_t blockBytes, SQLULEN maxBlockRows,
                         bool utf8Text)
    : stmt_(stmt),
      plans_(std::move(plans)),
      blockBytes_(blockBytes),
      utf8Text_(utf8Text),
      firstUnbound_(plans_.size()) {
  // SQLGetData may only read columns after the last bound one, so every column from the first
  // whole-value column on is left unbound.
  for (size_t k = 0; k < plans_.size(); ++k) {
    if (IsWholeValueFetch(plans_[k].fetch)) {
      firstUnbound_ = k;
      break;
    }
  }
  size_t rowBytes = 0;
  // Each row costs its buffer plus one length indicator per column.
  for (const ColumnPlan& p : plans_) rowBytes += p.bufferBytes + sizeof(SQLLEN);
  // With one column of 100 bytes and one of 20 bytes, and an 8-byte SQLLEN, rowBytes is 136. Then
  // 1048576 / 136 gives 7710 rows, clamped to a maxBlockRows of 1024. With no plans, the max with
  // 1 keeps the division defined.
  blockRows_ = std::clamp<SQLULEN>(blockBytes_ / std::max<size_t>(rowBytes, 1), 1, maxBlockRows);
}

SQLRETURN BlockReader::Bind() {
  // Any unbound column forces one row per fetch.
  SQLULEN arrayRows = firstUnbound_ < plans_.size() ? 1 : blockRows_;
  SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
  if (!SQL_SUCCEEDED(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(arrayRows), 0))) {
    arrayRows = 1;
  }
  // A driver may have settled on another size (01S02): take the one it uses.
  SQLULEN actual = 0;
  if (SQL_SUCCEEDED(SQLGetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, &actual, 0, nullptr)) && actual >= 1) arrayRows = actual;
  // Sized to the array size the driver actually uses, because the driver writes one status for
  // each row of the array.
  rowStatus_.assign(arrayRows, SQL_ROW_SUCCESS);
  // A driver that refuses the row status or the fetched count (mdbtools')
  // reads a row at a time.
  if (!SQL_SUCCEEDED(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0)) ||
      !SQL_SUCCEEDED(SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0))) {
    // Undoes the array size and pointers so the driver writes no status into rowStatus_, which is
    // cleared here.
    arrayRows = 1;
    SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(arrayRows), 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    rowStatus_.clear();
  }
  rowArrays_ = arrayRows > 1;
  if (rowArrays_) {
    // Buffers are bound per block in FetchArray, since the two blocks alternate.
    blockRows_ = arrayRows;  // a block is one fetch, bound when it is filled
    return SQL_SUCCESS;
  }
  // In row mode scratch_ is bound once here; each row is later copied out of it.
  Shape(scratch_, 1);
  return BindTo(scratch_);
}

// Whole-value columns get WholeValue slots and no buffers. Resize keeps existing entries and sets
// only new indicators to NULL.
void BlockReader::Shape(RowBlock& block, SQLULEN rows) const {
  block.data.resize(plans_.size());
  block.indicators.resize(plans_.size());
  block.wholes.resize(plans_.size());
  for (size_t k = 0; k < plans_.size(); ++k) {
    if (IsWholeValueFetch(plans_[k].fetch)) {
      block.wholes[k].resize(rows);
    } else {
      block.data[k].resize(rows * plans_[k].bufferBytes);
      block.indicators[k].resize(rows, SQL_NULL_DATA);
    }
  }
}

// Binds only the columns before firstUnbound_. boundTo_ lets FetchArray rebind only when a
// different block is filled.
SQLRETURN BlockReader::BindTo(RowBlock& block) {
  for (size_t k = 0; k < firstUnbound_; ++k) {
    const ColumnPlan& p = plans_[k];
    const SQLRETURN rc = SQLBindCol(stmt_, p.number, p.cType, block.data[k].data(),
                                    static_cast<SQLLEN>(p.bufferBytes), block.indicators[k].data());
    if (!SQL_SUCCEEDED(rc)) return rc;
  }
  boundTo_ = &block;
  return SQL_SUCCESS;
}

// Resets the result fields first, so a reused block carries nothing from its last fill.
void BlockReader::Fill(RowBlock& block) {
  block.rows = 0;
  block.end = false;
  block.failure = FillFailure::kNone;
  block.failedCall = SQL_SUCCESS;
  try {
    Shape(block, blockRows_);
    if (rowArrays_) {
      FetchArray(block);
    } else {
      FetchRows(block);
    }
  } catch (const std::bad_alloc&) {
    block.failure = FillFailure::kMemory;
  }
}

bool BlockReader::FetchNext(RowBlock& block) {
  const SQLRETURN rc = SQLFetch(stmt_);
  if (rc == SQL_NO_DATA) {
    block.end = true;
    return false;
  }
  // SQL_SUCCESS_WITH_INFO counts as a row.
  if (SQL_SUCCEEDED(rc)) return true;
  block.failure = FillFailure::kFetch;
  block.failedCall = rc;
  return false;
}

void BlockReader::FetchArray(RowBlock& block) {
  if (boundTo_ != &block) {
    const SQLRETURN rc = BindTo(block);
    if (!SQL_SUCCEEDED(rc)) {
      block.failure = FillFailure::kFetch;
      block.failedCall = rc;
      return;
    }
  }
  // Some drivers leave the indicator of a non-null value as it was (MariaDB's
  // for BIT): each fetch starts from "not null".
  for (size_t k = 0; k < plans_.size(); ++k) std::fill(block.indicators[k].begin(), block.indicators[k].end(), 0);
  // Zeroing the count and marking every status NOROW shows which rows the driver actually wrote.
  fetched_ = 0;
  std::fill(rowStatus_.begin(), rowStatus_.end(), SQL_ROW_NOROW);
  const bool fetched = FetchNext(block);
  if (block.end) return;
  // A driver that ignores the fetched-rows pointer gave one row. A fetch
  // that failed may still have read the rows before the failing one, and
  // says so in the count and their statuses (SQLite's): those are kept.
  const SQLULEN rows = fetched && fetched_ == 0 ? 1 : std::min(fetched_, blockRows_);
  for (SQLULEN r = 0; r < rows; ++r) {
    // After a failed fetch, the rows kept stop at the first one without a success status;
    // FetchNext has already recorded the failure.
    if (!fetched && rowStatus_[r] != SQL_ROW_SUCCESS && rowStatus_[r] != SQL_ROW_SUCCESS_WITH_INFO) return;
    if (rowStatus_[r] == SQL_ROW_ERROR) {
      block.failure = FillFailure::kRecord;
      block.failedCall = SQL_ERROR;
      return;
    }
    block.rows = r + 1;
  }
}

void BlockReader::FetchRows(RowBlock& block) {
  size_t wholeBytes = 0;
  for (SQLULEN r = 0; r < blockRows_ && wholeBytes < blockBytes_; ++r) {
    for (size_t k = 0; k < firstUnbound_; ++k) scratch_.indicators[k][0] = 0;
    if (!FetchNext(block)) return;
    if (!rowStatus_.empty() && rowStatus_[0] == SQL_ROW_ERROR) {
      block.failure = FillFailure::kRecord;
      block.failedCall = SQL_ERROR;
      return;
    }
    for (size_t k = 0; k < firstUnbound_; ++k) {
      const size_t bytes = plans_[k].bufferBytes;
      // Copies the whole buffer whatever the value's length; the indicator gives the length.
      std::memcpy(block.data[k].data() + r * bytes, scratch_.data[k].data(), bytes);
      block.indicators[k][r] = scratch_.indicators[k][0];
    }
    // A failed read leaves row r out of block.rows.
    if (!ReadUnbound(block, r)) return;
    for (size_t k = firstUnbound_; k < plans_.size(); ++k) {
      if (!IsWholeValueFetch(plans_[k].fetch)) continue;
      const WholeValue& value = block.wholes[k][r];
      // Example: with 300 KiB memos and a 1 MiB budget, the total is 921600 bytes after three
      // rows, so a fourth row is read; its 1228800 bytes stop the loop.
      wholeBytes += value.bytes.size() + value.text.size() * sizeof(char16_t);
    }
    block.rows = r + 1;
  }
}

bool BlockReader::ReadUnbound(RowBlock& block, SQLULEN row) {
  // Ascending column order, as SQLGetData requires.
  for (size_t k = firstUnbound_; k < plans_.size(); ++k) {
    const ColumnPlan& p = plans_[k];
    SQLRETURN rc = SQL_SUCCESS;
    if (IsWholeValueFetch(p.fetch)) {
      if (ReadWhole(k, block.wholes[k][row], rc)) continue;
    } else {
      rc = SQLGetData(stmt_, p.number, p.cType, block.data[k].data() + row * p.bufferBytes,
                      static_cast<SQLLEN>(p.bufferBytes), &block.indicators[k][row]);
      if (SQL_SUCCEEDED(rc)) continue;
    }
    block.failure = FillFailure::kValue;
    block.failedCall = rc;
    return false;
  }
  return true;
}

bool BlockReader::ReadWhole(size_t column, WholeValue& value, SQLRETURN& rc) {
  const ColumnPlan& p = plans_[column];
  // Pieces are 64 KiB, reused across values.
  piece_.resize(kPieceBytes);
  const bool utf8 = p.cType == SQL_C_WCHAR && utf8Text_;
  const SQLSMALLINT cType = utf8 ? SQL_C_BINARY : p.cType;
  // A wide piece ends with a NUL unit inside the buffer; binary pieces have none.
  const size_t terminator = cType == SQL_C_WCHAR ? sizeof(SQLWCHAR) : 0;
  std::string& bytes = utf8 ? utf8_ : value.bytes;
  // A block keeps its values' room for the next rows, but not a large one's.
  if (value.text.capacity() * sizeof(char16_t) > blockBytes_) std::u16string().swap(value.text);
  if (value.bytes.capacity() > blockBytes_) std::string().swap(value.bytes);
  if (utf8_.capacity() > blockBytes_) std::string().swap(utf8_);
  value.text.clear();
  value.bytes.clear();
  // In UTF-8 mode bytes is utf8_, so this clears the buffer that collects the UTF-8.
  bytes.clear();
  value.isNull = false;
  while (true) {
    SQLLEN ind = 0;
    rc = SQLGetData(stmt_, p.number, cType, piece_.data(), kPieceBytes, &ind);
    // SQL_NO_DATA after a partial piece ends the value; on the first call it leaves an empty,
    // non-null value.
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) return false;
    if (ind == SQL_NULL_DATA) {
      value.isNull = true;
      return true;
    }
    const size_t room = static_cast<size_t>(kPieceBytes) - terminator;
    // For wide text room is 65534. SQL_NO_TOTAL or an indicator of 200000 gives 65534 bytes (32767
    // units), and an indicator of 100 gives 50 units.
    const size_t got = ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(room) ? room : static_cast<size_t>(ind);
    if (terminator != 0) {
      // A short indicator yields to the terminator (MariaDB's, for some letters).
      const auto* units = reinterpret_cast<const char16_t*>(piece_.data());
      size_t n = got / sizeof(SQLWCHAR);
      while (n < room / sizeof(SQLWCHAR) && units[n] != 0) ++n;
      value.text.append(units, n);
    } else {
      bytes.append(reinterpret_cast<const char*>(piece_.data()), got);
    }
    if (rc == SQL_SUCCESS) break;  // with info: more of the value follows
  }
  // Converted only once every piece has arrived, so no UTF-8 sequence is split.
  if (utf8) value.text = platform::Utf8ToUtf16(utf8_);
  return true;
}

}  // namespace merivan::engine::odbc
