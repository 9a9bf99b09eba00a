#pragma once
// Sums over rows of 24-bit pixels sixteen bytes at a time. The sum of absolute differences adds
// sixteen bytes (or their distances to sixteen others) in one instruction; channels are told
// apart by masks, since a chunk that starts at byte offset k of a row of whole pixels starts
// with channel k mod 3 (blue 0, green 1, red 2).
//
// QY_BYTE_CHUNKS is defined where the instructions exist (x86-64); elsewhere callers keep their
// byte-by-byte form.

#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define QY_BYTE_CHUNKS 1
#endif

namespace qy {

// Asks for the cache lines of n bytes from p. Inlined by force: GCC takes a function that only
// prefetches for one without effect and drops its calls.
[[gnu::always_inline]] inline void Prefetch(const std::uint8_t* p, int n) {
  for (int k = 0; k < n; k += 64) __builtin_prefetch(p + k);
  __builtin_prefetch(p + n - 1);
}

#if defined(QY_BYTE_CHUNKS)

struct ChunkMasks {
  alignas(16) std::uint8_t blue[3][16];
  alignas(16) std::uint8_t green[3][16];
  alignas(16) std::uint8_t keep[32];   // from keep + r: 16 - r zeros, then r bytes of 0xFF
  alignas(16) std::uint8_t first[32];  // from first + 16 - r: r bytes of 0xFF, then zeros
  constexpr ChunkMasks() : blue{}, green{}, keep{}, first{} {
    for (int phase = 0; phase < 3; ++phase)
      for (int i = 0; i < 16; ++i) {
        blue[phase][i] = (phase + i) % 3 == 0 ? 0xFF : 0;
        green[phase][i] = (phase + i) % 3 == 1 ? 0xFF : 0;
      }
    for (int i = 16; i < 32; ++i) keep[i] = 0xFF;
    for (int i = 0; i < 16; ++i) first[i] = 0xFF;
  }
};
inline constexpr ChunkMasks kChunks;

inline __m128i LoadChunk(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The first r bytes of a chunk (0 <= r <= 16).
inline __m128i FirstBytes(int r) {
  return LoadChunk(kChunks.first + 16 - r);
}

// The two 64-bit sums that _mm_sad_epu8 leaves, added.
inline std::int64_t Total(__m128i sums) {
  return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
}

// Running sums of chunks of pixel bytes: all bytes, the blue ones and the green ones (red is
// what the other two leave of the total).
struct ChannelSums {
  __m128i total = _mm_setzero_si128();
  __m128i blue = _mm_setzero_si128();
  __m128i green = _mm_setzero_si128();

  // Adds chunk v, which starts with channel `phase`; bytes to leave out are zero.
  [[gnu::always_inline]] void Add(__m128i v, int phase) {
    const __m128i zero = _mm_setzero_si128();
    total = _mm_add_epi64(total, _mm_sad_epu8(v, zero));
    blue =
        _mm_add_epi64(blue, _mm_sad_epu8(_mm_and_si128(v, LoadChunk(kChunks.blue[phase])), zero));
    green =
        _mm_add_epi64(green, _mm_sad_epu8(_mm_and_si128(v, LoadChunk(kChunks.green[phase])), zero));
  }
};

// A colour's channels (blue, green, red) repeated over sixteen bytes, for a chunk of each
// phase: bytes[phase] goes with a chunk that starts with channel `phase`.
struct ChannelBytes {
  alignas(16) std::uint8_t bytes[3][16];
  explicit ChannelBytes(const int* colour) {
    for (int phase = 0; phase < 3; ++phase)
      for (int i = 0; i < 16; ++i)
        bytes[phase][i] = static_cast<std::uint8_t>(colour[(phase + i) % 3]);
  }
};

// Calls chunk(offset, phase, keep) for a row's n bytes (n > 0, a multiple of 3): whole chunks,
// then one chunk that ends at the row's end (it starts up to 15 bytes before the row when
// n < 16) with keep masking the bytes that were already counted. The caller makes sure that the
// bytes before the row can be read.
template <class Chunk>
[[gnu::always_inline]] inline void ForEachChunk(int n, Chunk&& chunk) {
  const __m128i all = _mm_set1_epi8(-1);
  int at = 0, phase = 0;
  for (; at + 16 <= n; at += 16, phase = phase == 2 ? 0 : phase + 1) chunk(at, phase, all);
  // n - 16 is 2 modulo 3, as 16 is 1.
  if (at < n) chunk(n - 16, 2, LoadChunk(kChunks.keep + (n - at)));
}

#endif

}  // namespace qy
