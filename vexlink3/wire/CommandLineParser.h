#pragma once

#include "wire/MachineParser.h"

namespace Vexlink3 {

// Tokenises every received line: a person at a console may have typed it, so
// backspaces are applied first.
class CommandLineParser : public MachineParser
{
public:
    bool NeedsPreprocess() const override { return true; }
    std::string Preprocess(const std::string& text) const override { return EditBackspaces(text); }

    static std::string EditBackspaces(const std::string& text);

protected:
    bool PreprocessChanges(const std::string& text) const override { return text.find('\b') != std::string::npos; }
};

} // namespace Vexlink3
