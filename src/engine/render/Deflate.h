#pragma once
// A deflate encoder made for the screenshot's filtered rows: each byte a literal, and every run of
// the byte before it (the flat fills, which the Sub filter turns into runs of zeros) a match at
// distance 1, all in one block with Huffman codes made for it. It reads each byte once and searches for
// nothing, so it takes about half the work of zlib's quickest level, for a file about a fifth bigger.
//
//   std::vector<std::uint8_t> out;
//   DeflateRuns(rows, size, /*last=*/false, out);   // a block, then a sync point: out ends on a byte
//   DeflateRuns(more, size2, /*last=*/true, out);   // the final block
//
// Blocks written one after another, each but the last followed by an empty stored block as a sync
// point (what zlib's sync flush writes), are one stream, so strips of a picture can be packed apart.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::render {

// Appends to out the block of data (a sync point after it unless last), ending on a whole byte.
// tokens is working room, kept by the caller from call to call.
void DeflateRuns(const std::uint8_t* data, std::size_t size, bool last, std::vector<std::uint8_t>& out,
                 std::vector<std::uint16_t>& tokens);

// The Adler-32 of two pieces joined, from each one's and the second's length.
std::uint32_t Adler32Join(std::uint32_t first, std::uint32_t second, std::size_t secondSize);

}  // namespace engine::render
