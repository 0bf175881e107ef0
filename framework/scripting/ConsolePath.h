#pragma once

#include "values/VexString.h"
#include <memory>
#include <vector>

#include <cstdint>

namespace TQ2 {

class Console;
class ConsolePathElement;

// A resolved console path: its elements from the root.
class ConsolePath
{
public:
    void resolve(const VexString& text, Console* console);
    void push(ConsolePathElement* element);
    ConsolePathElement* back() const;
    VexString print() const;
};

} // namespace TQ2
