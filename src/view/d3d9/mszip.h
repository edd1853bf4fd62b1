// MSZIP, the block compression of compressed X files ("tzip" and "bzip"). After the X header
// and a 32-bit total size come blocks of
//
//   uint16 uncompressed size of the block (at most 32768)
//   uint16 compressed size, counting the signature below
//   "CK"   signature
//   raw deflate data (RFC 1951), one complete stream ending in a final block
//
// all little-endian. Each block is deflated on its own, but may refer back into the previous
// block's 32 KiB of output, so inflating a block starts from that output as its dictionary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorb::d3d9 {

inline constexpr std::size_t kMsZipBlockSize = 32768;  // the largest block and the dictionary

enum class MsZipStatus {
  kOk,
  kTruncated,     // the data ends inside a block, or before the promised size
  kBadSignature,  // a block does not start with "CK"
  kBadBlock,      // a block's sizes are impossible (empty, too large, beyond what is left)
  kBadDeflate,    // the deflate data is corrupt or does not give the block's size
};

struct MsZipResult {
  MsZipStatus status = MsZipStatus::kOk;
  std::string detail;  // what went wrong, for people; empty on success
  std::vector<std::uint8_t> data;
};

// Inflates blocks until `outputSize` bytes have come out; bytes after the last block needed are
// ignored. The caller bounds outputSize.
MsZipResult InflateMsZipBlocks(std::span<const std::uint8_t> blocks, std::size_t outputSize);

// The blocks for `data`, deflated at the best compression.
std::vector<std::uint8_t> DeflateMsZipBlocks(std::span<const std::uint8_t> data);

}  // namespace quorb::d3d9
