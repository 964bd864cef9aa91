// Reordering, shaping and the conversion wrappers, each beside ICU's
// counterpart on the same texts, so that one run gives the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unicode/ubidi.h>
#include <unicode/ucnv.h>
#include <unicode/ushape.h>

#include "bench/common/paired.h"
#include "taverin/convert/convert.h"
#include "taverin/shape/bidi.h"
#include "taverin/shape/shape.h"
#include "tests/shape/nested.h"

namespace {

using U16 = std::u16string;

// Lines of the three kinds, repeated to the exact length.
U16 line(const char* kind, size_t length) {
  U16 pattern;
  if (std::string(kind) == "hebrew")
    pattern = u"\u05E9\u05DC\u05D5\u05DD world, \u05EA\u05D0\u05E8\u05D9\u05DA 12.03.2025 (\u05D9\u05D5\u05DD) ";
  else if (std::string(kind) == "arabic")
    pattern = u"\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 2025/03/12 "
              u"\u0628\u0633\u0639\u0631 150 \u0631\u064A\u0627\u0644 ";
  else
    pattern = u"Monday, 12 March 2025 at 10:30 (local time) ";
  // Whole copies are added until the length is reached, then the surplus is cut. The Latin pattern
  // has 44 characters, so 255 takes six copies, 264 characters, and loses nine. The cut may fall
  // inside a word but not inside a character, as each one here is a single UTF-16 unit.
  U16 text;
  while (text.size() < length) text += pattern;
  text.resize(length);
  return text;
}

const char* const kKinds[] = {"hebrew", "arabic", "latin"};
const size_t kLengths[] = {16, 255, 256, 4000};

// Stops the process on failure, so callers use the result unchecked. They own it and release it
// with freeConverter.
Converter hostConverter(const char* name) {
  Converter c = nullptr;
  if (createConverter(name, &c) != kLocaleOk) abort();
  return c;
}

// The ICU counterpart of hostConverter, with the same stop on failure; the result is released with
// ucnv_close.
UConverter* icuConverter(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name, &err);
  if (U_FAILURE(err)) abort();
  return c;
}

// ICU's shaping options that give the text ours gives, or -1 when none does.
int32_t SameShapingOptions(const U16& text) {
  // One unit more than the text, for the terminator: the comparison below reads ours up to its
  // first null.
  std::vector<UniChar> ours(text.size() + 1);
  UniShapeArabic(text.c_str(), ours.data(), ours.size());
  const int32_t n = static_cast<int32_t>(text.size());
  // Ten combinations are tried, the two letter options each with the five lam-alef ones, and the
  // first that matches is taken.
  const int32_t letters[] = {U_SHAPE_LETTERS_SHAPE, U_SHAPE_LETTERS_SHAPE_TASHKEEL_ISOLATED};
  const int32_t lamalef[] = {U_SHAPE_LAMALEF_NEAR, U_SHAPE_LAMALEF_END, U_SHAPE_LAMALEF_BEGIN,
                             U_SHAPE_LAMALEF_AUTO, U_SHAPE_LAMALEF_RESIZE};
  for (int32_t l : letters)
    for (int32_t a : lamalef) {
      std::vector<UChar> theirs(text.size() + 1);
      UErrorCode err = U_ZERO_ERROR;
      int32_t len = u_shapeArabic(text.data(), n, theirs.data(), n + 1, l | a, &err);
      // Some lam-alef options shorten the text, so ICU's result is compared over the length it
      // returned, not over n. A combination that gives the same letters but a different length
      // does not match.
      if (U_SUCCESS(err) && len <= n && U16(theirs.data(), len) == U16(ours.data()))
        return l | a;
    }
  // No combination of options is negative, so the reference benchmarks can take a value below zero
  // as a sign to skip, rather than time ICU on different work.
  return -1;
}

// Logical to visual order, ours (shaping included, embedding controls dropped,
// mirroring, direction of the first strong character) against ICU doing the
// same: shape, then reorder with mirroring and without the controls.
void RegisterOrder(const std::string& tag, const U16& text) {
  // The search runs at registration, so its up to ten shaping calls are outside the timed loops.
  // The lambdas copy text and shaping because they run after this function has returned.
  const int32_t shaping = SameShapingOptions(text);
  benchmark::RegisterBenchmark((tag + "/ours").c_str(), [text](benchmark::State& s) {
    std::vector<UniChar> out(text.size() + 1);
    BidiInfo info{};
    for (auto _ : s) {
      UniOrderBidiString(text.c_str(), out.data(), out.size(), &info, kOrderToVisual);
      benchmark::DoNotOptimize(out.data());
    }
  });
  benchmark::RegisterBenchmark((tag + "/ref").c_str(), [text, shaping](benchmark::State& s) {
    if (shaping < 0) {
      s.SkipWithError("no ICU shaping option gives our text");
      return;
    }
    const int32_t n = static_cast<int32_t>(text.size());
    std::vector<UChar> shaped(text.size() + 1), out(text.size() + 1);
    UErrorCode err = U_ZERO_ERROR;
    // Opened once and reused, with room reserved for n characters, so that creating the object is
    // not timed. The run count of 0 leaves memory for runs to be allocated when needed.
    UBiDi* bidi = ubidi_openSized(n, 0, &err);
    for (auto _ : s) {
      // ICU functions return at once when err already holds a failure. That lets the three calls
      // below follow each other unchecked, and the reset lets each iteration start anew.
      err = U_ZERO_ERROR;
      int32_t len = u_shapeArabic(text.data(), n, shaped.data(), n + 1, shaping, &err);
      // Takes len rather than n, as shaping may have shortened the text. ICU keeps a pointer to
      // shaped instead of a copy, so the buffer must stay unchanged until the reordered text is
      // written. A text without a strong character is taken as left to right.
      ubidi_setPara(bidi, shaped.data(), len, UBIDI_DEFAULT_LTR, nullptr, &err);
      ubidi_writeReordered(bidi, out.data(), n + 1,
                           UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &err);
      benchmark::DoNotOptimize(out.data());
    }
    // err holds the outcome of the last iteration; each iteration repeats the same work on the
    // same text.
    if (U_FAILURE(err)) s.SkipWithError(u_errorName(err));
    ubidi_close(bidi);
  });
}

// Registers pairs under one name ending in /ours and /ref. Three kinds by four lengths give 12
// order pairs and 12 shape pairs, the nested texts give 12 more, and two code pages by four
// lengths by four comparisons give 32. Nothing is timed here; the benchmarks run later from
// PairedMain, on copies of the texts.
void registerAll() {
  for (const char* kind : kKinds) {
    for (size_t length : kLengths) {
      const U16 text = line(kind, length);
      const std::string tag = std::string(kind) + "/" + std::to_string(length);
      RegisterOrder("order/" + tag, text);

      // Shaping alone, against the ICU options that give the same text.
      const int32_t shaping = SameShapingOptions(text);
      benchmark::RegisterBenchmark(("shape/" + tag + "/ours").c_str(), [text](benchmark::State& s) {
        std::vector<UniChar> out(text.size() + 1);
        for (auto _ : s) {
          UniShapeArabic(text.c_str(), out.data(), out.size());
          benchmark::DoNotOptimize(out.data());
        }
      });
      benchmark::RegisterBenchmark(("shape/" + tag + "/ref").c_str(),
                                   [text, shaping](benchmark::State& s) {
        if (shaping < 0) {
          s.SkipWithError("no ICU shaping option gives our text");
          return;
        }
        const int32_t n = static_cast<int32_t>(text.size());
        std::vector<UChar> out(text.size() + 1);
        for (auto _ : s) {
          UErrorCode err = U_ZERO_ERROR;
          u_shapeArabic(text.data(), n, out.data(), n + 1, shaping, &err);
          benchmark::DoNotOptimize(out.data());
        }
      });
    }
  }

  // Explicit embeddings nested 1 to 60 deep (the reordering keeps 16).
  for (int levels : {1, 4, 16, 60})
    for (size_t length : {16u, 256u, 4096u})
      RegisterOrder("nested/" + std::to_string(levels) + "/" + std::to_string(length),
                    nested::EmbeddedText(levels, length));

  // The wrappers on text without right-to-left content, reorder flag set,
  // against the host conversion alone and against ICU alone.
  const struct {
    // One code page under two names, the first for hostConverter and the second for icuConverter.
    const char* host;
    const char* icu;
  } codepages[] = {{"IBM-1208", "UTF-8"}, {"IBM-1252", "windows-1252"}};
  for (const auto& cp : codepages) {
    for (size_t length : kLengths) {
      const U16 text = line("latin", length);
      const std::string tag = std::string(cp.icu) + "/" + std::to_string(length);
      // The Latin text is plain ASCII, one byte per character in both code pages, so its length
      // plus a terminator is enough: 4001 bytes for 4000 characters.
      std::string bytes(text.size() + 1, '\0');
      {
        Converter c = hostConverter(cp.host);
        convertStringFromUcs(c, text.c_str(), bytes.data(), bytes.size());
        freeConverter(c);
      }
      // Drops the terminator from the count, so that bytes.size() equals text.size(). c_str()
      // still supplies a null after the last byte.
      bytes.resize(text.size());
      const std::string hostName = cp.host, icuName = cp.icu;

      // The same run of ours stands beside each of its two references.
      auto fromOurs = [text, hostName](benchmark::State& s) {
        // The converter and the buffer are made outside the loop, here and in the references, so
        // that only the conversion is timed.
        Converter c = hostConverter(hostName.c_str());
        std::vector<char> out(text.size() + 1);
        const int size = static_cast<int>(out.size());
        for (auto _ : s) {
          ConvertFromUni(c, text.c_str(), out.data(), size, size, 1, nullptr);
          benchmark::DoNotOptimize(out.data());
        }
        freeConverter(c);
      };
      benchmark::RegisterBenchmark(("fromuni-vs-host/" + tag + "/ours").c_str(), fromOurs);
      benchmark::RegisterBenchmark(("fromuni-vs-icu/" + tag + "/ours").c_str(), fromOurs);
      benchmark::RegisterBenchmark(("fromuni-vs-host/" + tag + "/ref").c_str(),
                                   [text, hostName](benchmark::State& s) {
        Converter c = hostConverter(hostName.c_str());
        std::vector<char> out(text.size() + 1);
        for (auto _ : s) {
          convertStringFromUcs(c, text.c_str(), out.data(), out.size());
          benchmark::DoNotOptimize(out.data());
        }
        freeConverter(c);
      });
      benchmark::RegisterBenchmark(("fromuni-vs-icu/" + tag + "/ref").c_str(),
                                   [text, icuName](benchmark::State& s) {
        UConverter* c = icuConverter(icuName.c_str());
        std::vector<char> out(text.size() + 1);
        const int32_t size = static_cast<int32_t>(out.size());
        for (auto _ : s) {
          UErrorCode err = U_ZERO_ERROR;
          // The length of -1 makes ICU look for the terminator itself, so the reference also pays
          // for finding the end, as ours is given no source length.
          ucnv_fromUChars(c, out.data(), size, text.c_str(), -1, &err);
          benchmark::DoNotOptimize(out.data());
        }
        ucnv_close(c);
      });

      auto toOurs = [bytes, hostName](benchmark::State& s) {
        Converter c = hostConverter(hostName.c_str());
        std::vector<UniChar> out(bytes.size() + 1);
        const int capacity = static_cast<int>(out.size());
        // Counts the terminator, so that it is converted as well. A text of 16 characters gives 17
        // source bytes and a capacity of 17 units, an exact fit.
        const int sourceBytes = static_cast<int>(bytes.size()) + 1;
        for (auto _ : s) {
          ConvertToUni(c, out.data(), bytes.c_str(), capacity, sourceBytes, 1);
          benchmark::DoNotOptimize(out.data());
        }
        freeConverter(c);
      };
      benchmark::RegisterBenchmark(("touni-vs-host/" + tag + "/ours").c_str(), toOurs);
      benchmark::RegisterBenchmark(("touni-vs-icu/" + tag + "/ours").c_str(), toOurs);
      benchmark::RegisterBenchmark(("touni-vs-host/" + tag + "/ref").c_str(),
                                   [bytes, hostName](benchmark::State& s) {
        Converter c = hostConverter(hostName.c_str());
        std::vector<UniChar> out(bytes.size() + 1);
        for (auto _ : s) {
          // The call takes the addresses of these pointers and counts and can move them, so they
          // are set again in each iteration; otherwise a later one could find nothing left to
          // convert.
          const char* src = bytes.c_str();
          size_t srcLeft = bytes.size() + 1;
          UniChar* dst = out.data();
          size_t dstLeft = out.size();
          size_t substitutions = 0;
          convertToUcs(c, &src, &srcLeft, &dst, &dstLeft, &substitutions);
          benchmark::DoNotOptimize(out.data());
        }
        freeConverter(c);
      });
      benchmark::RegisterBenchmark(("touni-vs-icu/" + tag + "/ref").c_str(),
                                   [bytes, icuName](benchmark::State& s) {
        UConverter* c = icuConverter(icuName.c_str());
        std::vector<UChar> out(bytes.size() + 1);
        const int32_t capacity = static_cast<int32_t>(out.size());
        // Includes the terminator, as in the two runs above, so that all convert the same bytes.
        // The output then fills the buffer exactly, which ICU reports as a warning and not as a
        // failure.
        const int32_t n = static_cast<int32_t>(bytes.size()) + 1;
        for (auto _ : s) {
          UErrorCode err = U_ZERO_ERROR;
          ucnv_toUChars(c, out.data(), capacity, bytes.c_str(), n, &err);
          benchmark::DoNotOptimize(out.data());
        }
        ucnv_close(c);
      });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The host root must not be the user's own.
  char pattern[] = "/tmp/taverin-bench-XXXXXX";
  // mkdtemp fills in the name inside pattern and returns that same array, so dir stays valid until
  // main ends.
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) return 2;
  // Must come before registerAll, which already opens host converters to prepare the byte strings.
  setenv("TAVERIN_HOST", dir, 1);
  registerAll();
  const int status = paired::PairedMain(argc, argv);
  std::error_code ignored;
  // Only after PairedMain has returned, as the benchmarks run with this directory as their host
  // root. An error in removing it does not change the exit status.
  std::filesystem::remove_all(dir, ignored);
  return status;
}
