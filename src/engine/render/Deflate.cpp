#include "engine/render/Deflate.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <utility>

namespace engine::render {
namespace {
// Writes bits least significant first, as deflate reads them.
class Bits {
  public:
    explicit Bits(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(std::uint32_t value, int count) {
        held_ |= std::uint64_t(value) << count_;
        count_ += count;
        if (count_ >= 32) {
            const auto w = std::uint32_t(held_);
            const std::uint8_t bytes[4] = {std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(w >> 16),
                                           std::uint8_t(w >> 24)};
            out_.insert(out_.end(), bytes, bytes + 4);
            held_ >>= 32;
            count_ -= 32;
        }
    }
    // Pads to a whole byte and writes out what is held.
    void Align() {
        while (count_ > 0) {
            out_.push_back(std::uint8_t(held_));
            held_ >>= 8;
            count_ = std::max(0, count_ - 8);
        }
        held_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t held_ = 0;
    int count_ = 0;
};

// Huffman code lengths for the frequencies, none longer than limit (0 for a symbol never used). Over
// the limit, the frequencies are flattened (halved, kept above 0) and the code made again.
void Lengths(const std::uint32_t* frequency, int count, int limit, std::uint8_t* lengths) {
    std::vector<std::uint32_t> f(frequency, frequency + count);
    struct Node {
        int left, right;  // -1: a leaf
        int symbol;
    };
    std::vector<Node> nodes;
    std::vector<std::pair<int, int>> stack;
    for (;;) {
        nodes.clear();
        using Item = std::pair<std::uint64_t, int>;  // weight, node
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
        for (int s = 0; s < count; ++s)
            if (f[std::size_t(s)]) {
                nodes.push_back({-1, -1, s});
                queue.push({f[std::size_t(s)], int(nodes.size()) - 1});
            }
        std::fill(lengths, lengths + count, std::uint8_t(0));
        if (nodes.size() == 1) {
            lengths[nodes[0].symbol] = 1;
            return;
        }
        while (queue.size() > 1) {
            const Item a = queue.top();
            queue.pop();
            const Item b = queue.top();
            queue.pop();
            nodes.push_back({a.second, b.second, -1});
            queue.push({a.first + b.first, int(nodes.size()) - 1});
        }
        int deepest = 0;
        stack.assign(1, {queue.top().second, 0});
        while (!stack.empty()) {
            const auto [i, depth] = stack.back();
            stack.pop_back();
            const Node& node = nodes[std::size_t(i)];
            if (node.left < 0) {
                lengths[node.symbol] = std::uint8_t(depth);
                deepest = std::max(deepest, depth);
            } else {
                stack.push_back({node.left, depth + 1});
                stack.push_back({node.right, depth + 1});
            }
        }
        if (deepest <= limit) return;
        for (std::uint32_t& v : f)
            if (v) v = (v >> 1) | 1;
    }
}

// The canonical codes of the lengths, their bits turned round for deflate's order.
void Codes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
    int perLength[16] = {};
    for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
    perLength[0] = 0;
    int next[16] = {};
    for (int bits = 1, code = 0; bits < 16; ++bits) {
        code = (code + perLength[bits - 1]) << 1;
        next[bits] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int length = lengths[s];
        if (!length) continue;
        const int code = next[length]++;
        int turned = 0;
        for (int i = 0; i < length; ++i) turned |= ((code >> i) & 1) << (length - 1 - i);
        codes[s] = std::uint16_t(turned);
    }
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kMaxRun = 258;

// The length code (0 to 28, of symbols 257 to 285) of each match length.
const std::array<std::uint8_t, kMaxRun + 1>& LengthCodes() {
    static const auto table = [] {
        std::array<std::uint8_t, kMaxRun + 1> t{};
        for (int c = 0; c < 29; ++c)
            for (int l = kLengthBase[c]; l < (c == 28 ? kMaxRun + 1 : kLengthBase[c + 1]); ++l)
                t[std::size_t(l)] = std::uint8_t(c);
        return t;
    }();
    return table;
}
}  // namespace

void DeflateRuns(const std::uint8_t* data, std::size_t size, bool last, std::vector<std::uint8_t>& out,
                 std::vector<std::uint16_t>& tokens) {
    const auto& lengthCode = LengthCodes();
    // Tokens: a literal (below 256), or 256 + the length of a run of the byte before.
    tokens.clear();
    std::uint32_t frequency[286] = {};
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t b = data[i];
        tokens.push_back(b);
        ++frequency[b];
        std::size_t j = i + 1;
        while (j < size && data[j] == b && j - i - 1 < kMaxRun) ++j;
        const std::size_t run = j - i - 1;
        if (run >= 3) {
            tokens.push_back(std::uint16_t(256 + run));
            ++frequency[257 + lengthCode[run]];
            i = j;
        } else {
            ++i;
        }
    }
    frequency[256] = 1;  // the end of the block
    std::uint8_t length[286];
    std::uint16_t code[286] = {};
    Lengths(frequency, 286, 15, length);
    Codes(length, 286, code);
    int literals = 286;
    while (literals > 257 && length[literals - 1] == 0) --literals;

    // The code lengths (the literals' and lengths', then the one distance code's) are sent one symbol
    // each in the code-length alphabet, with a code of their own.
    std::uint32_t lengthFrequency[19] = {};
    for (int s = 0; s < literals; ++s) ++lengthFrequency[length[s]];
    ++lengthFrequency[1];
    // A code of one symbol would be incomplete, which decoders refuse: a second one keeps it whole.
    if (std::count_if(lengthFrequency, lengthFrequency + 19, [](std::uint32_t v) { return v != 0; }) < 2)
        ++lengthFrequency[lengthFrequency[0] ? 2 : 0];
    std::uint8_t lengthLength[19];
    std::uint16_t lengthCode19[19] = {};
    Lengths(lengthFrequency, 19, 7, lengthLength);
    Codes(lengthLength, 19, lengthCode19);
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int sent = 19;
    while (sent > 4 && lengthLength[kOrder[sent - 1]] == 0) --sent;

    out.reserve(out.size() + size / 2 + 1024);
    Bits bits(out);
    bits.Put(last ? 1 : 0, 1);
    bits.Put(2, 2);  // Huffman codes of its own
    bits.Put(std::uint32_t(literals - 257), 5);
    bits.Put(0, 5);  // one distance code (1: the byte before), one bit long
    bits.Put(std::uint32_t(sent - 4), 4);
    for (int k = 0; k < sent; ++k) bits.Put(lengthLength[kOrder[k]], 3);
    for (int s = 0; s < literals; ++s) bits.Put(lengthCode19[length[s]], lengthLength[length[s]]);
    bits.Put(lengthCode19[1], lengthLength[1]);
    for (const std::uint16_t t : tokens) {
        if (t < 256) {
            bits.Put(code[t], length[t]);
            continue;
        }
        const int run = t - 256, c = lengthCode[std::size_t(run)];
        bits.Put(code[257 + c], length[257 + c]);
        if (kLengthExtra[c]) bits.Put(std::uint32_t(run - kLengthBase[c]), kLengthExtra[c]);
        bits.Put(0, 1);  // the distance code
    }
    bits.Put(code[256], length[256]);
    if (!last) {
        bits.Put(0, 3);  // an empty stored block: not the last, stored
        bits.Align();
        out.insert(out.end(), {0x00, 0x00, 0xff, 0xff});
    } else {
        bits.Align();
    }
}

std::uint32_t Adler32Join(std::uint32_t first, std::uint32_t second, std::size_t secondSize) {
    // The sums of the joined piece: the second's plus what the first's add over its length, mod 65521.
    constexpr std::uint64_t kMod = 65521;
    const std::uint64_t n = secondSize % kMod;
    const std::uint64_t a1 = first & 0xffff, b1 = first >> 16, a2 = second & 0xffff, b2 = second >> 16;
    const std::uint64_t a = (a1 + a2 + kMod - 1) % kMod;
    const std::uint64_t b = (b1 + b2 + n * a1 + kMod - n) % kMod;
    return std::uint32_t(a | (b << 16));
}

}  // namespace engine::render
