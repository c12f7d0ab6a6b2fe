#pragma once
// The rows of a result in blocks that outlive the fetch: one block is filled
// (on the thread that waits for the server) while the lines of the one
// before are made. A block is filled by one call into this file, whatever
// the driver needs for it (one fetch of many rows, or a fetch and the whole
// values of each row), so a row costs no passing between threads.
#include <sql.h>

#include <cstdint>
#include <string>
#include <vector>

#include "merivan/platform/engine/odbc/odbc_columns.h"

namespace merivan::engine::odbc {

// A memo or blob value of one row as the driver gave it.
struct WholeValue {
  bool isNull = true;
  std::u16string text;  // SQL_C_WCHAR columns
  std::string bytes;    // SQL_C_BINARY columns
};

// Where a block's fill stopped short: which kind of call failed.
enum class FillFailure { kNone, kFetch, kRecord, kValue, kMemory };

struct RowBlock {
  // Per column of the plans: `rows` slots of its buffer bytes, and one
  // length indicator each; a whole-value column has its values instead.
  std::vector<std::vector<uint8_t>> data;
  std::vector<std::vector<SQLLEN>> indicators;
  std::vector<std::vector<WholeValue>> wholes;
  SQLULEN rows = 0;  // complete rows held, all before any failure
  bool end = false;  // the result has no row after them
  FillFailure failure = FillFailure::kNone;
  SQLRETURN failedCall = SQL_SUCCESS;  // what the failing call returned
};

class BlockReader {
 public:
  // Sets `stmt`, executed, up for reading the columns of `plans`: as many
  // rows per fetch as about `blockBytes` of buffers hold (at most
  // `maxBlockRows`) when the driver takes row arrays and every value fits
  // a buffer; a row per fetch otherwise, with whole values and the columns
  // after the first of them read with SQLGetData, which drivers need not
  // support within blocks of rows. With `utf8Text` long texts are read as
  // the bytes of their UTF-8 and converted here, not by the driver
  // (MariaDB's cuts long texts of some letters, Ø Ú Ù Û among them, as it
  // converts them to UTF-16). Bind returns the call that failed to bind.
  BlockReader(SQLHSTMT stmt, std::vector<ColumnPlan> plans, size_t blockBytes, SQLULEN maxBlockRows, bool utf8Text);
  SQLRETURN Bind();

  // Fills `block` with the next rows; on the fetching thread. A failing
  // call ends the fill, leaving the rows before it and the statement's
  // diagnostics for the caller to read.
  void Fill(RowBlock& block);

 private:
  void Shape(RowBlock& block, SQLULEN rows) const;
  // SQLFetch; false, with the block's end or failure set, when no row came.
  bool FetchNext(RowBlock& block);
  void FetchArray(RowBlock& block);
  void FetchRows(RowBlock& block);
  // The columns of the fetched row from the first unbound one on.
  bool ReadUnbound(RowBlock& block, SQLULEN row);
  bool ReadWhole(size_t column, WholeValue& value, SQLRETURN& rc);
  SQLRETURN BindTo(RowBlock& block);

  SQLHSTMT stmt_;
  std::vector<ColumnPlan> plans_;
  size_t blockBytes_;
  bool utf8Text_;
  size_t firstUnbound_;  // plans_.size() when every column is bound
  SQLULEN blockRows_ = 1;
  bool rowArrays_ = false;  // many rows per fetch, into the block's own buffers
  const RowBlock* boundTo_ = nullptr;
  RowBlock scratch_;  // the bound row, one row per fetch
  std::vector<SQLUSMALLINT> rowStatus_;
  SQLULEN fetched_ = 0;
  std::vector<uint8_t> piece_;
  std::string utf8_;  // a long text's UTF-8, with utf8Text_
};

}  // namespace merivan::engine::odbc
