/*
 * Finds and reads blob values in a table's .mb file, opening it on the first call that needs it
 * and caching it in file_. Locate splits a blob reference into a 4 KB block and a slot index,
 * reads the block head through Read and checks the block type, stored length and bounds against
 * the reference, throwing EngineError on any mismatch. Read returns raw bytes for a plain table,
 * or for a protected one decrypts whole cipher chunks through the reusable chunks_ buffer.
 */
#include "merivan/platform/engine/paradox/blob_file.h"

#include <algorithm>
#include <cstring>

#include "merivan/platform/engine/common/engine_error.h"
#include "merivan/platform/engine/common/byte_order.h"
#include "merivan/platform/files/find_file.h"

namespace merivan::engine::paradox {

namespace {

constexpr uint32_t kBlock = 4096;
constexpr uint32_t kSlots = 64;
constexpr uint32_t kSlotTable = 12;                       // first slot
// 12 + 5 * 64 = 332: values in a small-value block start after the 64 five-byte slot entries.
constexpr uint32_t kSlotDataStart = kSlotTable + 5 * kSlots;  // no value may start before this
constexpr uint32_t kSingleHeader = 9;
constexpr uint32_t kGraphicPrefix = 8;
// Caps each decrypting read so chunks_ never grows past 64 KB, however large the request.
constexpr size_t kChunksAtOnce = 64 * 1024;


}  // namespace

const ReadOnlyFile& BlobFile::File() {
  if (!file_) {
    const auto found = files_.FindBeside(tablePath_, ".MB");
    if (!found)
      ThrowEngineError("The blob file of the table is missing (looked up ignoring case).",
                       platform::ReplaceExtension(tablePath_, ".MB"));
    file_ = std::make_unique<ReadOnlyFile>(files_.Open(*found));
  }
  return *file_;
}

BlobFile::Span BlobFile::Locate(uint32_t offsetWord, uint32_t length, bool graphic) {
  const ReadOnlyFile& f = File();
  // The low byte picks the slot and the rest the block: 0x1001 is slot 1 of the block at 4096;
  // 0x20FF is the single value in the block at 8192.
  const uint64_t block = offsetWord & ~uint32_t{0xFF};
  const uint32_t index = offsetWord & 0xFF;
  // The message is composed only on failure: this runs for every blob value.
  auto damaged = [&](const std::string& what) {
    ThrowEngineError("Damaged Paradox blob file: a blob reference to offset " + std::to_string(block) + what + ".",
                     f.Path());
  };
  // Block 0 is refused as well, since a reference to it is below kBlock.
  if (block < kBlock || block % kBlock != 0 || block + kBlock > f.Size())
    damaged(" does not name a block of the file");
  // These 332 bytes hold both the 9-byte header of a single-value block and the whole slot table
  // of a small-value block.
  uint8_t head[kSlotDataStart];
  if (Read(block, sizeof head, head) != sizeof head) damaged(" names a block past the end");
  Span span{};
  if (index == 0xFF) {
    if (head[0] != 2) damaged(" names a block of type " + std::to_string(head[0]) + ", not a value block");
    const uint32_t stored = Le32(head + 3);
    // The header's 16-bit count of the 4 KB blocks this value owns, as bytes.
    const uint64_t room = uint64_t{Le16(head + 1)} * kBlock;
    if (stored != length) damaged(" of " + std::to_string(length) + " bytes finds " + std::to_string(stored));
    const uint64_t end = block + kSingleHeader + length;
    if (kSingleHeader + uint64_t{length} > room || end > f.Size())
      damaged(" of " + std::to_string(length) + " bytes runs past its blocks");
    // A cut chunk cannot be decrypted, so a value that ends in one is cut too.
    if (cipher_ && end > f.Size() / kCryptChunk * kCryptChunk)
      damaged(" of " + std::to_string(length) + " bytes ends in a 256-byte cipher chunk that the file cuts short");
    span = {block + kSingleHeader, length};
  } else {
    if (index >= kSlots) damaged(" names slot " + std::to_string(index) + " of 64");
    if (head[0] != 3) damaged(" names a block of type " + std::to_string(head[0]) + ", not a small-value block");
    const uint8_t* slot = head + kSlotTable + 5 * index;
    const uint32_t start = uint32_t{slot[0]} * 16;
    const uint32_t sixteenths = slot[1];
    // Bytes used in the value's last paragraph: 16, not 0, when it is full.
    const uint32_t last = slot[4];
    if (last == 0 || last > 16 || sixteenths == 0) damaged(" names the empty or bad slot " + std::to_string(index));
    // A 300-byte value takes 19 paragraphs with 12 bytes in the last: 18 * 16 + 12 = 300.
    const uint32_t stored = (sixteenths - 1) * 16 + last;
    if (stored != length) damaged(" of " + std::to_string(length) + " bytes finds " + std::to_string(stored));
    // A start below 332 would overlap the slot table.
    if (start < kSlotDataStart || start + length > kBlock)
      damaged(" names slot " + std::to_string(index) + " lying outside its block");
    span = {block + start, length};
  }
  if (graphic) {
    if (span.size < kGraphicPrefix) damaged(" holds a graphic without its 8-byte prefix");
    span.offset += kGraphicPrefix;
    span.size -= kGraphicPrefix;
  }
  return span;
}

size_t BlobFile::Read(uint64_t offset, size_t count, uint8_t* dst) {
  const ReadOnlyFile& f = File();
  if (!cipher_) return f.ReadAt(offset, count, dst);
  // Whole chunks around the range, up to 64 KB at a time.
  chunks_.resize(kChunksAtOnce);
  size_t done = 0;
  while (done < count) {
    const uint64_t at = offset + done;
    // With 256-byte chunks, offset 300 and count 100 read the chunk 256..512 and skip 44 bytes.
    const uint64_t start = at / kCryptChunk * kCryptChunk;
    const uint64_t end = (at + (count - done) + kCryptChunk - 1) / kCryptChunk * kCryptChunk;
    const size_t skip = static_cast<size_t>(at - start);
    const size_t got = f.ReadAt(start, static_cast<size_t>(std::min<uint64_t>(end - start, kChunksAtOnce)), chunks_.data());
    const size_t whole = got / kCryptChunk * kCryptChunk;  // a cut chunk cannot be decrypted
    // Nothing decrypted reaches `at`, so the loop stops and the returned count is short.
    if (whole <= skip) break;
    cipher_->DecryptBlobChunks(chunks_.data(), whole);
    const size_t n = std::min(count - done, whole - skip);
    std::memcpy(dst + done, chunks_.data() + skip, n);
    done += n;
  }
  return done;
}

}  // namespace merivan::engine::paradox
