#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace FrameworkTest {

// Seeded damage to a valid record: one to four edits, each a random byte, a
// flipped bit or a cut. The same seed gives the same records on every run.
class ByteMutator
{
public:
    explicit ByteMutator(std::uint32_t seed)
        : m_random(seed)
    { }

    std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> bytes)
    {
        const int edits = 1 + static_cast<int>(m_random() % 4);
        for (int i = 0; i < edits && !bytes.empty(); ++i) {
            const std::size_t at = m_random() % bytes.size();
            switch (m_random() % 3) {
            case 0:
                bytes[at] = static_cast<std::uint8_t>(m_random());
                break;
            case 1:
                bytes[at] ^= static_cast<std::uint8_t>(1u << (m_random() % 8));
                break;
            default:
                bytes.resize(at + 1);
                break;
            }
        }
        return bytes;
    }

private:
    std::mt19937 m_random;
};

} // namespace FrameworkTest
