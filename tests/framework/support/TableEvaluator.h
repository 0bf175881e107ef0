#pragma once

#include "definitions/ScriptVariableContext.h"
#include "scripting/ScriptManager.h"
#include "values/VexValue.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace FrameworkTest {

// Evaluates expressions for tests without a script host: an expression found
// in the table gives its entry, a plain number gives itself, and a bare name
// gives the variable of the first context up the chain that has it; anything
// else fails. Installed in the process's script manager for its lifetime.
class TableEvaluator : public TQ2::TestExpressionEvaluator
{
public:
    TableEvaluator() { TQ2::ScriptManager::getInstance().setTestEvaluator(this); }
    ~TableEvaluator() override { TQ2::ScriptManager::getInstance().setTestEvaluator(nullptr); }
    TableEvaluator(const TableEvaluator&) = delete;
    TableEvaluator& operator=(const TableEvaluator&) = delete;

    double evaluateNumber(
        const TQ2::VexString& expression, TQ2::ScriptVariableContext* context, double defaultValue) override
    {
        TQ2::VexValue result;
        return answer(expression, context, result) && isNumber(result) ? result.toDouble() : defaultValue;
    }

    void evaluateString(
        const TQ2::VexString& expression, TQ2::ScriptVariableContext* context, TQ2::VexString& text) override
    {
        TQ2::VexValue result;
        if (answer(expression, context, result))
            text = isNumber(result) ? numberText(result.toDouble()) : result.toString();
    }

    bool evaluate(const TQ2::VexString& expression, TQ2::ScriptVariableContext* context, TQ2::VexString& text,
        double& number) override
    {
        TQ2::VexValue result;
        if (!answer(expression, context, result))
            return false;
        if (isNumber(result)) {
            number = result.toDouble();
            return true;
        }
        text = result.toString();
        return false;
    }

    std::map<TQ2::VexString, TQ2::VexValue> table;
    // Every expression asked, with the context it was asked in.
    std::vector<std::pair<TQ2::VexString, TQ2::ScriptVariableContext*>> asked;

private:
    bool answer(const TQ2::VexString& expression, TQ2::ScriptVariableContext* context, TQ2::VexValue& result)
    {
        asked.emplace_back(expression, context);
        if (const auto it = table.find(expression); it != table.end()) {
            result = it->second;
            return true;
        }
        char* end = nullptr;
        const double literal = std::strtod(expression.c_str(), &end);
        if (!expression.empty() && end == expression.c_str() + expression.size()) {
            result = TQ2::VexValue(literal);
            return true;
        }
        for (; context != nullptr; context = context->getParentContext()) {
            if (context->hasVariable(expression)) {
                result = context->getVariable(expression);
                return true;
            }
        }
        return false;
    }

    static bool isNumber(const TQ2::VexValue& value)
    {
        const auto type = value.getType();
        return type != TQ2::VexValueType::String && type != TQ2::VexValueType::Block
            && type != TQ2::VexValueType::BigBlock;
    }

    // Whole numbers without a fraction, as the script language prints them.
    static TQ2::VexString numberText(double value)
    {
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
            return std::to_string(static_cast<long long>(value));
        return TQ2::VexValue(value).toString();
    }
};

} // namespace FrameworkTest
