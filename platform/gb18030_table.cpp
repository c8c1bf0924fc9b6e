// The program's own GB18030 conversion over the tables generated from glibc's converter.
#include "platform/gb18030_table.h"

#include "platform/gb18030_table_data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace platform::gb18030 {

namespace {

// Trails 0x40-0x7E (63 of them) and 0x80-0xFE (127 of them) make 190 per lead. TrailIndex also
// returns this value to mark a byte that is no trail.
constexpr std::size_t kTrailsPerLead = 190;
// One past the last basic-plane index: 84 31 A4 39 gives (3*10+1)*1260 + 0x23*10 + 9 = 39419.
// FourByteIndexOf also returns this value to mean "not found".
constexpr std::uint32_t kFourByteBmpCount = 39420;
// Traced: ((0x90-0x81)*10 + 0)*1260 + 0 + 0 = 189000. Indexes from here on stand for U+10000
// onward.
constexpr std::uint32_t kSupplementaryFirstIndex
    = 189000; // 90 30 81 30, as an index from 81 30 81 30
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Sorted by code point, which the range test in FindPrivateUseByCodePoint relies on. Every code
// has the lead, digit, lead, digit shape, so SequenceLength gives each of them length 4.
constexpr PrivateUseCode kPrivateUseCodes[] = {
    { 0xE78D, { 0x84, 0x31, 0x82, 0x36 } },
    { 0xE78E, { 0x84, 0x31, 0x82, 0x38 } },
    { 0xE78F, { 0x84, 0x31, 0x82, 0x37 } },
    { 0xE790, { 0x84, 0x31, 0x82, 0x39 } },
    { 0xE791, { 0x84, 0x31, 0x83, 0x30 } },
    { 0xE792, { 0x84, 0x31, 0x83, 0x31 } },
    { 0xE793, { 0x84, 0x31, 0x83, 0x32 } },
    { 0xE794, { 0x84, 0x31, 0x83, 0x33 } },
    { 0xE795, { 0x84, 0x31, 0x83, 0x34 } },
    { 0xE796, { 0x84, 0x31, 0x83, 0x35 } },
    { 0xE816, { 0x95, 0x32, 0x90, 0x31 } },
    { 0xE817, { 0x95, 0x32, 0x90, 0x33 } },
    { 0xE818, { 0x95, 0x32, 0x97, 0x30 } },
    { 0xE81E, { 0x82, 0x35, 0x90, 0x37 } },
    { 0xE826, { 0x82, 0x35, 0x90, 0x38 } },
    { 0xE82B, { 0x82, 0x35, 0x90, 0x39 } },
    { 0xE82C, { 0x82, 0x35, 0x91, 0x30 } },
    { 0xE831, { 0x95, 0x36, 0xB9, 0x37 } },
    { 0xE832, { 0x82, 0x35, 0x91, 0x31 } },
    { 0xE83B, { 0x96, 0x30, 0xBA, 0x35 } },
    { 0xE843, { 0x82, 0x35, 0x91, 0x32 } },
    { 0xE854, { 0x82, 0x35, 0x91, 0x33 } },
    { 0xE855, { 0x96, 0x35, 0xB6, 0x30 } },
    { 0xE864, { 0x82, 0x35, 0x91, 0x34 } },
};

// Going through unsigned char keeps bytes 0x80-0xFF positive where char is signed.
unsigned Byte(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

bool IsLead(unsigned byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool IsDigit(unsigned byte)
{
    return byte >= 0x30 && byte <= 0x39;
}

// Maps a trail to 0-189: 0x40 gives 0, 0x7E gives 62, 0x80 gives 63 and 0xFE gives 189. 0x7F and
// anything outside both ranges give kTrailsPerLead.
std::size_t TrailIndex(unsigned trail)
{
    if (trail >= 0x40 && trail <= 0x7E)
        return trail - 0x40;
    if (trail >= 0x80 && trail <= 0xFE)
        return trail - 0x80 + 0x3F;
    return kTrailsPerLead;
}

// upper_bound finds the first run starting after `index`, so the run before it holds `index`. This
// needs the runs sorted by firstIndex with the first at 0. An index inside a run with no code
// point gives 0, which DecodeSequence treats as invalid.
char32_t FourByteBmpCodePoint(std::uint32_t index)
{
    using data::kFourByteRuns;
    const auto* end = kFourByteRuns + data::kFourByteRunCount;
    const auto* run = std::upper_bound(kFourByteRuns, end, index,
                          [](std::uint32_t value, const data::FourByteRun& candidate) {
                              return value < candidate.firstIndex;
                          })
        - 1;
    if (run->firstCodePoint == data::kNoCodePoint)
        return 0;
    return run->firstCodePoint + (index - run->firstIndex);
}

// The code point of every two-byte code backwards, built once: the first code (in code order)
// that reads as the code point wins, as glibc writes it.
class TwoByteInverse
{
public:
    TwoByteInverse()
    {
        // Walks in code order, so the first code that reads as a code point is kept and later ones
        // are ignored.
        for (std::size_t index = 0; index < std::size(data::kTwoByte); ++index) {
            const char32_t codePoint = data::kTwoByte[index];
            if (codePoint == 0)
                continue;
            // Stored as index + 1 so that 0 can mean "no code". The largest value, 23940, fits in
            // 16 bits.
            const auto code = static_cast<std::uint16_t>(index + 1);
            if (codePoint <= 0xFFFF) {
                if (m_basicPlane[codePoint] == 0)
                    m_basicPlane[codePoint] = code;
            } else if (std::none_of(m_beyond.begin(), m_beyondEnd,
                           [&](const auto& entry) { return entry.first == codePoint; })) {
                *m_beyondEnd++ = { codePoint, code };
            }
        }
    }

    // The table index + 1 of the two-byte code of `codePoint`, or 0 when it has none.
    std::uint16_t Find(char32_t codePoint) const
    {
        if (codePoint <= 0xFFFF)
            return m_basicPlane[codePoint];
        for (auto entry = m_beyond.begin(); entry != m_beyondEnd; ++entry) {
            if (entry->first == codePoint)
                return entry->second;
        }
        return 0;
    }

private:
    std::array<std::uint16_t, 0x10000> m_basicPlane {};
    // The few two-byte codes that read as characters beyond the basic plane.
    std::array<std::pair<char32_t, std::uint16_t>, 16> m_beyond {};
    // Points into this object's own m_beyond, so the table is used where it was built, as the
    // single instance Inverse keeps.
    std::pair<char32_t, std::uint16_t>* m_beyondEnd = m_beyond.data();
};

const TwoByteInverse& Inverse()
{
    // Built on the first encode that gets this far and kept on the heap. The language runs the
    // static's initialisation once, even across threads.
    static const auto inverse = std::make_unique<TwoByteInverse>();
    return *inverse;
}

void AppendFourByte(std::uint32_t index, std::string& output)
{
    // Splits the index into lead (12600 per step), digit (1260), lead (10) and digit. For example,
    // 189000 gives 90 30 81 30.
    output.push_back(static_cast<char>(0x81 + index / 12600));
    output.push_back(static_cast<char>(0x30 + index / 1260 % 10));
    output.push_back(static_cast<char>(0x81 + index / 10 % 126));
    output.push_back(static_cast<char>(0x30 + index % 10));
}

std::uint32_t FourByteIndexOf(char32_t codePoint)
{
    using data::kFourByteRuns;
    // Linear scan: each run covers indexes up to the next run's firstIndex, and the last run ends
    // at kFourByteBmpCount. The >= test comes first so the unsigned difference cannot wrap.
    for (std::size_t at = 0; at < data::kFourByteRunCount; ++at) {
        const data::FourByteRun& run = kFourByteRuns[at];
        const std::uint32_t next = at + 1 < data::kFourByteRunCount
            ? kFourByteRuns[at + 1].firstIndex
            : kFourByteBmpCount;
        if (run.firstCodePoint != data::kNoCodePoint && codePoint >= run.firstCodePoint
            && codePoint - run.firstCodePoint < next - run.firstIndex)
            return run.firstIndex + (codePoint - run.firstCodePoint);
    }
    return kFourByteBmpCount;
}

void AppendUtf16(char32_t codePoint, std::u16string& output)
{
    if (codePoint <= 0xFFFF) {
        output.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // Example: U+20087 becomes 0x10087 here, which gives 0xD840 and 0xDC87.
    codePoint -= 0x10000;
    output.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    output.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Plain GB18030 as glibc reads it: a sequence cut off by the end of `piece` is no sequence.
void DecodePiece(std::string_view piece, std::u16string& output)
{
    std::size_t at = 0;
    while (at < piece.size()) {
        if (Byte(piece, at) < 0x80) {
            output.push_back(static_cast<char16_t>(Byte(piece, at++)));
            continue;
        }
        const Decoded decoded = DecodeSequence(piece.substr(at));
        // An invalid byte yields one U+FFFD, and only that byte is skipped, so the next byte is
        // tried as a new start. A sequence cut off by the end of the piece fails the same way,
        // byte by byte.
        if (decoded.length == 0) {
            output.push_back(static_cast<char16_t>(kReplacementCharacter));
            ++at;
            continue;
        }
        AppendUtf16(decoded.codePoint, output);
        at += decoded.length;
    }
}

// The length of the GB18030 sequence that starts at `at`, as its first two bytes tell: four when
// a lead byte is followed by a digit, two after any other lead byte, one otherwise: the private-use
// codes are found by this rule before the rest is read as plain GB18030.
std::size_t SequenceLength(std::string_view gbk, std::size_t at)
{
    const unsigned lead = Byte(gbk, at);
    // A lead byte that is the last byte of the text counts as length 1.
    if (!IsLead(lead) || at + 1 >= gbk.size())
        return 1;
    // Gives 4 even when fewer than four bytes remain, so GbkToUtf16 checks the room before
    // matching.
    return IsDigit(Byte(gbk, at + 1)) ? 4 : 2;
}

} // namespace

const PrivateUseCode* FindPrivateUseByBytes(std::string_view fourBytes)
{
    for (const PrivateUseCode& code : kPrivateUseCodes) {
        // A view of any length other than four never compares equal, so nothing matches.
        if (std::string_view(reinterpret_cast<const char*>(code.bytes), 4) == fourBytes)
            return &code;
    }
    return nullptr;
}

const PrivateUseCode* FindPrivateUseByCodePoint(char32_t codePoint)
{
    // Every character of the text passes here: most of them are far from the 24.
    if (codePoint < kPrivateUseCodes[0].codePoint
        || codePoint > std::end(kPrivateUseCodes)[-1].codePoint)
        return nullptr;
    // A linear search of the 24 entries, reached only for code points inside the table's span.
    for (const PrivateUseCode& code : kPrivateUseCodes) {
        if (code.codePoint == codePoint)
            return &code;
    }
    return nullptr;
}

Decoded DecodeSequence(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const unsigned lead = Byte(bytes, 0);
    if (lead < 0x80)
        return { lead, 1 };
    if (!IsLead(lead) || bytes.size() < 2)
        return {};
    const unsigned second = Byte(bytes, 1);
    if (!IsDigit(second)) {
        const std::size_t trail = TrailIndex(second);
        if (trail == kTrailsPerLead)
            return {};
        // Example: 82 40 gives (0x82-0x81)*190 + 0 = 190. An entry of 0 means the code reads as
        // nothing.
        const char32_t codePoint = data::kTwoByte[(lead - 0x81) * kTrailsPerLead + trail];
        return codePoint == 0 ? Decoded {} : Decoded { codePoint, 2 };
    }
    // A digit after the lead commits to four bytes. A short or malformed tail is invalid rather
    // than being read as two bytes.
    if (bytes.size() < 4 || !IsLead(Byte(bytes, 2)) || !IsDigit(Byte(bytes, 3)))
        return {};
    const std::uint32_t index = ((lead - 0x81) * 10 + (second - 0x30)) * 1260
        + (Byte(bytes, 2) - 0x81) * 10 + (Byte(bytes, 3) - 0x30);
    if (index < kFourByteBmpCount) {
        const char32_t codePoint = FourByteBmpCodePoint(index);
        return codePoint == 0 ? Decoded {} : Decoded { codePoint, 4 };
    }
    // Indexes from 39420 up to 189000, and those past U+10FFFF, read as nothing.
    if (index >= kSupplementaryFirstIndex && index - kSupplementaryFirstIndex < 0x100000)
        return { 0x10000 + (index - kSupplementaryFirstIndex), 4 };
    return {};
}

bool EncodeCodePoint(char32_t codePoint, std::string& output)
{
    if (codePoint < 0x80) {
        output.push_back(static_cast<char>(codePoint));
        return true;
    }
    // Surrogates and values past U+10FFFF have no code, and nothing is appended for them.
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return false;
    // Overrides are searched before the tables and win over them. An entry of length 0 appends
    // nothing and reports false.
    for (std::size_t at = 0; at < data::kEncodingOverrideCount; ++at) {
        const data::EncodingOverride& entry = data::kEncodingOverrides[at];
        if (entry.codePoint == codePoint) {
            output.append(reinterpret_cast<const char*>(entry.bytes), entry.length);
            return entry.length != 0;
        }
    }
    // Reverses DecodeSequence's two-byte indexing. Index 190 gives lead 0x82 and trail 0x40. A
    // trail index of 63 gives 0x80, skipping 0x7F.
    if (const std::uint16_t code = Inverse().Find(codePoint)) {
        const std::size_t index = code - 1u;
        const std::size_t trail = index % kTrailsPerLead;
        output.push_back(static_cast<char>(0x81 + index / kTrailsPerLead));
        output.push_back(static_cast<char>(trail < 0x3F ? 0x40 + trail : 0x80 + trail - 0x3F));
        return true;
    }
    // Supplementary characters that found no two-byte code above get a four-byte code by
    // arithmetic: U+10000 gives 90 30 81 30.
    if (codePoint > 0xFFFF) {
        AppendFourByte(kSupplementaryFirstIndex + (codePoint - 0x10000), output);
        return true;
    }
    // The remaining basic-plane characters search the runs. Finding none means glibc has no code
    // for the character.
    const std::uint32_t index = FourByteIndexOf(codePoint);
    if (index == kFourByteBmpCount)
        return false;
    AppendFourByte(index, output);
    return true;
}

std::u16string GbkToUtf16(std::string_view gbk)
{
    std::u16string output;
    // Each sequence yields no more UTF-16 units than it has bytes (four bytes give at most two),
    // so this reserve is enough.
    output.reserve(gbk.size());
    std::size_t pieceStart = 0;
    std::size_t at = 0;
    while (at < gbk.size()) {
        // Steps over whole sequences, so a private-use pattern is matched only at a sequence
        // start, never beginning at the trail byte of a two-byte code.
        const std::size_t length = SequenceLength(gbk, at);
        const PrivateUseCode* code = length == 4 && at + 4 <= gbk.size()
            ? FindPrivateUseByBytes(gbk.substr(at, 4))
            : nullptr;
        if (!code) {
            at += length;
            continue;
        }
        // The bytes before the private-use code are decoded on their own, so no sequence can run
        // into the private-use bytes.
        DecodePiece(gbk.substr(pieceStart, at - pieceStart), output);
        output.push_back(static_cast<char16_t>(code->codePoint));
        at += 4;
        pieceStart = at;
    }
    // Decodes whatever follows the last private-use code, or the whole text when there was none.
    DecodePiece(gbk.substr(std::min(pieceStart, gbk.size())), output);
    return output;
}

std::string Utf16ToGbk(std::u16string_view text)
{
    std::string output;
    // Most characters above ASCII take two bytes, so twice the unit count is reserved.
    output.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t codePoint = text[at];
        if (codePoint < 0x80) {
            output.push_back(static_cast<char>(codePoint));
            continue;
        }
        // A high surrogate combines only with a following low one. For example, D840 DC87 gives
        // 0x10000 + (0x40 << 10) + 0x87 = U+20087. An unpaired surrogate stays in the surrogate
        // range, where EncodeCodePoint fails and "?" is written.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && at + 1 < text.size()
            && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            ++at;
        }
        // Checked before EncodeCodePoint, so the 24 characters take their own four-byte codes from
        // the table.
        if (const PrivateUseCode* code = FindPrivateUseByCodePoint(codePoint)) {
            output.append(reinterpret_cast<const char*>(code->bytes), std::size(code->bytes));
            continue;
        }
        if (!EncodeCodePoint(codePoint, output))
            output.push_back('?');
    }
    return output;
}

} // namespace platform::gb18030
