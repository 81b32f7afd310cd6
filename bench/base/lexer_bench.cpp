// Lexer throughput on a generated 1 MB description file: loading it, then a reader's loop of
// "//" comments, keywords and their values (words, quoted strings, integers, floats).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/base/bench_folder.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"

namespace {

// The generator appends whole blocks until the text reaches this size, so the file runs slightly
// past it. Throughput still counts exactly FILE_BYTES per pass.
constexpr size_t FILE_BYTES = 1 << 20;
constexpr const char* FILE_NAME = "elements.txt";

const sLomar_KEYWORD KEYWORDS[] = {
    {KeywordCode("elem"), "Element"}, {KeywordCode("mesh"), "Mesh"}, {KeywordCode("size"), "Size"},
    {KeywordCode("flag"), "Flags"},   {KeywordCode("end "), "End"},  {KEYWORD_END, ""},
};

std::string MakeDescription() {
    std::string text;
    char block[512];
    // The blocks use CRLF line endings, quoted names with a backslash and negative floats. For i =
    // 20 the lines read "Size 7.25 -6.5 (60)" and "Flags 4 0".
    for (int i = 0; text.size() < FILE_BYTES; ++i) {
        std::snprintf(block, sizeof block,
                      "// element %d\r\nElement \"platform_%d\"\r\n  Mesh \"meshes\\platform%d.x\"\r\n"
                      "  Size %d.25 -%d.5 (%d)\r\n  Flags %d %d\r\nEnd\r\n\r\n",
                      i, i, i % 97, i % 13, i % 7, i * 3, i & 15, i % 5);
        text += block;
    }
    return text;
}

struct sFixture {
    sFixture() {
        std::FILE* file = std::fopen(FILE_NAME, "wb");
        const std::string text = MakeDescription();
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    cBenchFolder folder;  // made before the constructor body writes into it
};

// Values of one keyword; returns how many were read.
int ReadValues(cLomar_PARSER& lexer, int32_t code) {
    char text[256];
    if (code == KeywordCode("elem") || code == KeywordCode("mesh")) {
        return lexer.ReadString(text, sizeof text) ? 1 : 0;
    }
    if (code == KeywordCode("size")) {
        float x = 0, y = 0;
        // The parenthesised integer is counted only when nonzero, so block 0's "(0)" adds nothing
        // to the total.
        return lexer.ReadFloat(x) + lexer.ReadFloat(y) + (lexer.GetInt() != 0);
    }
    if (code == KeywordCode("flag")) {
        return (lexer.GetInt() >= 0) + (lexer.GetInt() >= 0);
    }
    return 0;
}

void BM_LexerDescriptionFile(benchmark::State& state) {
    // Static, so the file is written once on the first run, outside the timed loop. Its folder is
    // removed at program exit.
    static sFixture fixture;
    int64_t values = 0;
    for (auto _ : state) {
        // Built inside the loop, so each iteration opens and loads the file again as well as
        // scanning it.
        cLomar_PARSER lexer(FILE_NAME);
        char word[200];
        while (lexer.NextNonBlank()) {
            // Returns to the character NextNonBlank stopped on, so the comment and word checks
            // start from it.
            lexer.StepBack();
            if (lexer.IsChar('/') && lexer.PeekNextChar() == '/') {
                lexer.SkipLine();
            } else if (lexer.ReadWord(word, sizeof word)) {
                values += ReadValues(lexer, FindKeyword(word, KEYWORDS));
            } else {
                // Skips one character that starts neither a "//" comment nor a word, so the scan
                // keeps moving.
                lexer.Advance(1);
            }
        }
    }
    // Using the running total keeps the value reads from being optimised away.
    benchmark::DoNotOptimize(values);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FILE_BYTES));
}

}  // namespace

BENCHMARK(BM_LexerDescriptionFile)->Unit(benchmark::kMillisecond);
