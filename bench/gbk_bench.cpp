// The text conversion both ways: a short message (as a send converts it), the window's title,
// and a megabyte of mixed Chinese and ASCII text (as a large paste or a history read converts it).
#include "platform/gbk.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// "晚上一起去吃饭吧，六点见？ see you at six " in UTF-16: 13 Chinese characters and 17 ASCII.
const std::u16string kPiece = u"\u665a\u4e0a\u4e00\u8d77\u53bb\u5403\u996d\u5427\uff0c\u516d"
                              u"\u70b9\u89c1\uff1f see you at six ";
const std::u16string kTitle = u"\u79be\u79be\u804a\u5929\u7a97\u53e3"; // 禾禾聊天窗口

std::u16string Repeated(std::size_t pieces)
{
    std::u16string text;
    text.reserve(kPiece.size() * pieces);
    for (std::size_t piece = 0; piece < pieces; ++piece)
        text += kPiece;
    return text;
}

const std::u16string& TextOfSize(std::int64_t gbkBytes)
{
    // Each piece is 43 GBK bytes.
    static std::u16string shortText = Repeated(3);
    static std::u16string largeText = Repeated((1u << 20) / 43);
    return gbkBytes > 1000 ? largeText : gbkBytes > 20 ? shortText : kTitle;
}

void Label(benchmark::State& state, const std::string& gbk)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gbk.size()));
    state.SetLabel(std::to_string(gbk.size()) + " GBK bytes");
}

void ToUtf16(benchmark::State& state)
{
    const std::string gbk = platform::Utf16ToGbk(TextOfSize(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::GbkToUtf16(gbk));
    Label(state, gbk);
}

void ToGbk(benchmark::State& state)
{
    const std::u16string& text = TextOfSize(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Utf16ToGbk(text));
    Label(state, platform::Utf16ToGbk(text));
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("bytes")->Arg(12)->Arg(129)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(ToUtf16)->Apply(Sizes);
BENCHMARK(ToGbk)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
