#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vexlink3 {

// Number texts use the classic "C" locale whatever the process-wide locale is:
// the protocol is read by peers that know nothing of the user's settings.
std::string ToString(double value);
std::string ToString(std::uint32_t value);
std::string ToString(std::uint16_t value);
std::string ToString(std::int64_t value);

// Reads the number at the start of the text; 0 when none can be read.
template <typename T> T FromString(const std::string& text);
template <> double FromString<double>(const std::string& text);
template <> unsigned short FromString<unsigned short>(const std::string& text);
template <> unsigned long long FromString<unsigned long long>(const std::string& text);

// Transport masks of the runtime: 1 UDP, 2 TCP server, 4 console server.
enum TransportMask : int
{
    TransportUdp = 1,
    TransportTcp = 2,
    TransportConsole = 4,
    TransportAll = 7
};
int ParseTransportMask(const std::string& text);

// Puts the escape character before every escape and special character.
std::string EscapeCharacters(const char* text, char escape, char special);

std::vector<std::uint8_t> StringToBuffer(const std::string& text, bool appendLineFeed);
// Every byte of the text, NULs included.
std::vector<std::uint8_t> TextBytes(std::string_view text);

// Appends the non-empty pieces between separators to the list.
void SplitTokens(const std::string& text, char separator, std::vector<std::string>& tokens);

// Four decimal numbers from 0 to 255 joined by "."; anything else is not an
// address: false, and the result 0.
bool ParseIPv4(const char* text, std::uint32_t& result);
// 0 for a text that is not an address.
std::uint32_t ParseIPv4(const std::string& text);
void IPv4ToString(std::uint32_t address, std::string& text);
std::string IPv4ToString(std::uint32_t address);

// ASCII-only case folding: message and field names never depend on the locale.
inline char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string ToLowerClassic(const std::string& text);
bool EqualsNoCase(const char* a, std::size_t aLength, const char* b, std::size_t bLength);
inline bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return EqualsNoCase(a.data(), a.size(), b.data(), b.size());
}

// A lower-cased look-up key, on the stack for the usual short names.
class LowerCaseKey
{
public:
    explicit LowerCaseKey(std::string_view name);
    LowerCaseKey(const LowerCaseKey&) = delete;
    LowerCaseKey& operator=(const LowerCaseKey&) = delete;
    std::string_view View() const { return m_view; }

private:
    char m_buffer[96];
    std::string m_heap;
    std::string_view m_view;
};

// Blank as the protocol means it: space, tab, LF, VT, FF or CR.
inline bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
std::string Trim(const std::string& text);
void TrimBlanks(std::string& text);
inline void TrimInPlace(std::string& text)
{
    if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())))
        TrimBlanks(text);
}

} // namespace Vexlink3
