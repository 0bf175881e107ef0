#pragma once

#include "definitions/ScriptVariableContext.h"

#include <map>

namespace FrameworkTest {

// Script variables held in a map, with a parent further up the chain.
class MapContext : public TQ2::ScriptVariableContext
{
public:
    MapContext(std::map<TQ2::VexString, TQ2::VexValue> variables, TQ2::ScriptVariableContext* parent)
        : m_variables(std::move(variables))
        , m_parent(parent)
    { }
    TQ2::VexValue getVariable(const TQ2::VexString& name) override { return m_variables.at(name); }
    bool hasVariable(const TQ2::VexString& name) override { return m_variables.count(name) != 0; }
    TQ2::ScriptVariableContext* getParentContext() override { return m_parent; }

private:
    std::map<TQ2::VexString, TQ2::VexValue> m_variables;
    TQ2::ScriptVariableContext* m_parent;
};

} // namespace FrameworkTest
