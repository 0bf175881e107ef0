/*
 * Converts between a raw value, its number in engineering units, a 0..1 position and text, with
 * the display number as the hub. For ranged types, formatting and normalising start from
 * toDisplay, while parsing and denormalising end in fromDisplay unless a special value applies.
 * Correction is separate: clamp forces a value into the caller's bounds, and validate walks an
 * owned chain of validators that clamps after each element. The const methods read the bounds,
 * scale, labels and validators, so these have to be set up before the law is used.
 */
#pragma once

#include "laws/ControlLawBase.h"
#include "laws/LawMath.h"
#include "laws/LawText.h"
#include "values/NumericView.h"
#include "values/ValueText.h"
#include "values/ValueTypeList.h"

#include <cmath>
#include <memory>

namespace TQ2 {

// The conversion rule of one state-variable class over raw values of type T:
// raw value <-> display value (engineering units) <-> position 0..1 <-> text.
// No conversion throws; every input gets an answer, and no NaN comes out of a
// position. Types without a range (64-bit integers, text, blocks) are never
// clamped or placed: their text is their own.
template <typename T> class ControlLaw : public ControlLawBase
{
public:
    // Tested with if constexpr, so the ranged branches are not instantiated for other types, which
    // therefore need no operators such as <=.
    static constexpr bool ranged = ValueTypeTraits<T>::hasRange;

    // A chain of corrections run by validate; the law clamps after each.
    class Validator
    {
    public:
        Validator() = default;
        // A copy would share m_next, and both destructors would then delete it.
        Validator(const Validator&) = delete;
        Validator& operator=(const Validator&) = delete;
        // Each element deletes its successor, so deleting the first one frees the whole chain.
        virtual ~Validator() { delete m_next; }

        // This element's own correction; true when it changed the value.
        virtual bool test(
            const ControlLaw& law, const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const = 0;
        // Clamping between elements means the next one starts from a value within the bounds, or
        // from a special value. With bounds 0..10, a test that moves 7 to 12 has its result pulled
        // back to 10 before the next element sees it.
        virtual bool check(
            const ControlLaw& law, const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const
        {
            bool changed = test(law, lo, hi, useMinOut, useMaxOut, value);
            // The |= does not short-circuit, so clamp still runs after test has reported a change.
            // The result stays true even if a later step restores the original value.
            changed |= law.clamp(lo, hi, useMinOut, useMaxOut, value);
            if (m_next != nullptr)
                changed |= m_next->check(law, lo, hi, useMinOut, useMaxOut, value);
            return changed;
        }
        // Takes ownership; v ends up last.
        void append(Validator* v)
        {
            // Walks to the end of the chain by recursion. An element may be appended only once,
            // since a second time would link the chain into a loop.
            if (m_next != nullptr)
                m_next->append(v);
            else
                m_next = v;
        }

    private:
        // Owned; null in the last element.
        Validator* m_next = nullptr;
    };

    ControlLaw(const UnitsFormatter& units, const T& min, const T& max, const OutValue<T>& minOut = OutValue<T>(),
        const OutValue<T>& maxOut = OutValue<T>())
        : ControlLawBase(units)
        , m_min(min)
        , m_max(max)
        , m_minOut(minOut)
        , m_maxOut(maxOut)
    {
        // These start as the plain numbers of min and max, which fits the initial scale 1 and
        // offset 0.
        m_displayMin = TQ2::toDouble(min);
        m_displayMax = TQ2::toDouble(max);
    }
    ~ControlLaw() override { delete m_validator; }

    int getType() const override { return static_cast<int>(ValueTypeTraits<T>::code); }
    // The untyped forms forward to the typed virtuals, so a derived law that overrides parse,
    // toDisplay or fromDisplay also changes what callers holding a ControlLawBase get.
    VexValue valueFromText(const VexString& text) const override { return VexValue(parse(text)); }
    double toDisplay(const VexValue& v) const override
    {
        return v.getType() == ValueTypeTraits<T>::code ? toDisplay(v.get<T>()) : 0.0;
    }
    VexValue valueFromDisplay(double display) const override { return VexValue(fromDisplay(display)); }
    void setDisplayRange(double lo, double hi) override;
    // The text is parsed at once and kept as a raw value, so a later change of scale does not
    // convert the point again.
    void addScalePoint(const VexString& text) override { addScalePointValue(parse(text)); }
    const OutValue<T>& getMinOut() const override { return m_minOut; }
    const OutValue<T>& getMaxOut() const override { return m_maxOut; }
    VexValue getMinValue() const override { return VexValue(m_min); }
    VexValue getMaxValue() const override { return VexValue(m_max); }

    virtual bool clamp(const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const;
    virtual bool validate(const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const;
    virtual void step(int steps, const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const;
    virtual VexString formatValue(const VexValue& v, const T& lo, const T& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const;
    virtual VexString format(const T& value, const T& lo, const T& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const;
    virtual double toDisplay(const T& value) const { return TQ2::toDouble(value) * m_displayScale + m_displayOffset; }
    virtual double normalise(const T& value, const T& lo, const T& hi) const;
    virtual T parse(const VexString& text) const;
    virtual T fromDisplay(double display) const;
    virtual T denormalise(double position, const T& lo, const T& hi, const T& current) const;

    // This class's own text, appended to out: what laws that join several
    // texts build on.
    void appendFormat(std::string& out, const T& value, const T& lo, const T& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const;

    const T& getMin() const { return m_min; }
    const T& getMax() const { return m_max; }
    T getMinOutValue() const { return m_minOut.value; }
    T getMaxOutValue() const { return m_maxOut.value; }

    void addScalePointValue(const T& value) { m_scalePoints.push_back(VexValue(value)); }
    void addScalePoints(const std::vector<VexValue>& values)
    {
        m_scalePoints.insert(m_scalePoints.end(), values.begin(), values.end());
    }
    bool hasValidator() const { return m_validator != nullptr; }
    // Takes ownership. Validators run in the order in which they were added.
    void addValidator(Validator* validator)
    {
        if (m_validator == nullptr)
            m_validator = validator;
        else
            m_validator->append(validator);
    }

    // Lists the scale points of one law, as display values, in one chained
    // expression.
    class ScalePointAdder
    {
    public:
        explicit ScalePointAdder(ControlLaw* law)
            : m_law(law)
        { }
        ScalePointAdder& addDisplayScalePoint(double display)
        {
            // The conversion uses the scale in force at this moment, so a display range has to be
            // set before the points are added.
            m_law->addScalePointValue(m_law->fromDisplay(display));
            return *this;
        }

    private:
        ControlLaw* m_law;
    };
    ScalePointAdder scalePointAdder() { return ScalePointAdder(this); }

protected:
    // A bound forced into min..max, never to a special value.
    T clampedBound(const T& bound) const
    {
        T b = bound;
        clamp(m_min, m_max, false, false, b);
        return b;
    }
    // The format a caller's format stands for: with 'D', the law's own.
    const ControlLawStringFormat& chosenFormat(const ControlLawStringFormat& format) const
    {
        return format.usesLawFormat() ? m_stringFormat : format;
    }
    // Position 0 or 1 when the value is an enabled special value.
    bool outPosition(const T& value, double& position) const
    {
        // The match is exact, and the minimum is tested first, so it wins if both special values
        // are equal.
        if (m_minOut.enabled && value == m_minOut.value)
            position = 0.0;
        else if (m_maxOut.enabled && value == m_maxOut.value)
            position = 1.0;
        else
            return false;
        return true;
    }
    // The enabled special value at position exactly 0 or 1.
    bool outAtPosition(double position, T& value) const
    {
        if (position == 0 && m_minOut.enabled)
            value = m_minOut.value;
        else if (position == 1 && m_maxOut.enabled)
            value = m_maxOut.value;
        else
            return false;
        return true;
    }
    // The special text for a value at or beyond the clamped bounds, if any.
    const VexString* outText(const T& value, const T& lo, const T& hi, bool useMinOut, bool useMaxOut) const;

    T m_min;
    T m_max;
    OutValue<T> m_minOut;
    OutValue<T> m_maxOut;
    Validator* m_validator = nullptr;

private:
    // The chain walk, out of line so that a law without validators answers
    // at once.
    __attribute__((noinline)) bool runValidators(
        const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const;
};

template <typename T> void ControlLaw<T>::setDisplayRange(double lo, double hi)
{
    // Equal bounds, and text and block laws (whose numbers are all 0), keep
    // the identity mapping.
    double span = TQ2::toDouble(m_max) - TQ2::toDouble(m_min);
    double target = hi - lo;
    // A range of -1.7e308..1.7e308 has an infinite span, while its halves give 0.85e308 + 0.85e308
    // = 1.7e308. Both differences are halved together, so their quotient stays the same.
    if (!std::isfinite(span) || !std::isfinite(target)) {
        span = TQ2::toDouble(m_max) / 2 - TQ2::toDouble(m_min) / 2;
        target = hi / 2 - lo / 2;
    }
    // The test on span also catches bounds that differ but convert to the same number. Any earlier
    // mapping is reset here, not kept.
    if (!(m_min != m_max) || span == 0 || std::isnan(span)) {
        m_displayScale = 1.0;
        m_displayOffset = 0.0;
        return;
    }
    // Equal lo and hi give scale 0, which fromDisplay checks for before it divides.
    m_displayScale = target / span;
    m_displayOffset = hi - m_displayScale * TQ2::toDouble(m_max);
}

template <typename T>
bool ControlLaw<T>::clamp(const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const
{
    if constexpr (!ranged) {
        return false;
    } else {
        T result = value;
        // A value equal to a bound counts as reaching it: with lo 0 and an enabled special minimum
        // of -1 that the caller allows, 0 becomes -1. Both tests read the original value, so the
        // special value just chosen is not tested again, and when lo equals hi the upper test
        // decides.
        if (value <= lo)
            result = useMinOut && m_minOut.enabled ? m_minOut.value : lo;
        if (value >= hi)
            result = useMaxOut && m_maxOut.enabled ? m_maxOut.value : hi;
        // A value already on a plain bound is reported as unchanged.
        const bool changed = !(result == value);
        value = result;
        return changed;
    }
}

template <typename T>
bool ControlLaw<T>::validate(const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const
{
    // Without validators the value is not clamped either, so a caller that needs the bounds
    // enforced has to call clamp itself.
    if (m_validator == nullptr)
        return false;
    return runValidators(lo, hi, useMinOut, useMaxOut, value);
}

template <typename T>
bool ControlLaw<T>::runValidators(const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const
{
    // Needs a non-null m_validator, which validate has checked.
    return m_validator->check(*this, lo, hi, useMinOut, useMaxOut, value);
}

template <typename T> void ControlLaw<T>::step(int steps, const T&, const T&, bool, bool, T& value) const
{
    // A step is one display unit, not one raw unit: with scale 0.5 and offset 20, raw 60 displays
    // as 50, and one step up gives 51, which is raw 62. The bounds passed in are not used, so the
    // result may lie outside lo..hi until the caller clamps it.
    value = fromDisplay(toDisplay(value) + steps);
}

template <typename T>
VexString ControlLaw<T>::formatValue(const VexValue& v, const T& lo, const T& hi, bool useMinOut, bool useMaxOut,
    const ControlLawStringFormat& fmt) const
{
    // A value of another type is shown by its own toString, without this law's labels, special
    // texts or format.
    if (v.getType() != ValueTypeTraits<T>::code)
        return v.toString();
    return format(v.get<T>(), lo, hi, useMinOut, useMaxOut, fmt);
}

template <typename T>
const VexString* ControlLaw<T>::outText(const T& value, const T& lo, const T& hi, bool useMinOut, bool useMaxOut) const
{
    if constexpr (ranged) {
        // The caller's bound is forced into the law's range first. In a law from -120 with lo
        // given as -500, the value -120 therefore still gets the special text. The returned
        // pointer refers to a member of the law and is valid only as long as the law is.
        if (useMinOut && m_minOut.enabled && value <= clampedBound(lo))
            return &m_minOut.text;
        if (useMaxOut && m_maxOut.enabled && value >= clampedBound(hi))
            return &m_maxOut.text;
    }
    return nullptr;
}

template <typename T>
VexString ControlLaw<T>::format(
    const T& value, const T& lo, const T& hi, bool useMinOut, bool useMaxOut, const ControlLawStringFormat& fmt) const
{
    VexString text;
    appendFormat(text, value, lo, hi, useMinOut, useMaxOut, fmt);
    return text;
}

template <typename T>
void ControlLaw<T>::appendFormat(std::string& out, const T& value, const T& lo, const T& hi, bool useMinOut,
    bool useMaxOut, const ControlLawStringFormat& fmt) const
{
    if constexpr (!ranged) {
        out += TQ2::toString(value);
    } else {
        const double display = toDisplay(value);
        // A label wins over a special text, and both are appended as they stand; the caller's
        // format matters only for the number.
        if (const VexString* label = labelFor(display)) {
            out += *label;
        } else if (const VexString* text = outText(value, lo, hi, useMinOut, useMaxOut)) {
            out += *text;
        } else {
            m_unitsFormatter.appendNumber(out, display, chosenFormat(fmt));
        }
    }
}

template <typename T> double ControlLaw<T>::normalise(const T& value, const T& lo, const T& hi) const
{
    if constexpr (!ranged) {
        return 0.0;
    } else {
        double out = 0.0;
        // Special values are answered first because they may lie outside lo..hi, where a computed
        // position would not identify them.
        if (outPosition(value, out))
            return out;
        const T l = clampedBound(lo);
        const T h = clampedBound(hi);
        // The position is measured between display numbers, as in denormalise, so both directions
        // work on the same scale.
        return linearPosition(toDisplay(value), toDisplay(l), toDisplay(h));
    }
}

template <typename T> T ControlLaw<T>::parse(const VexString& text) const
{
    if constexpr (!ranged) {
        T value {};
        TQ2::fromString(value, text);
        return value;
    } else {
        NumberAndUnit read = readLawText(text);
        // A unit that applyPrefix accepts decides first. Only then are the special texts searched
        // for, anywhere in the input, so extra characters around "-inf" do not prevent a match.
        // What remains is taken as a plain display number.
        if (m_unitsFormatter.applyPrefix(read.unit, read.number))
            return fromDisplay(read.number);
        if (m_minOut.enabled && text.find(m_minOut.text) != std::string::npos)
            return m_minOut.value;
        if (m_maxOut.enabled && text.find(m_maxOut.text) != std::string::npos)
            return m_maxOut.value;
        return fromDisplay(read.number);
    }
}

template <typename T> T ControlLaw<T>::fromDisplay(double display) const
{
    // NaN and a zero scale have no raw value: the minimum stands for them.
    if (std::isnan(display) || m_displayScale == 0)
        return m_min;
    // Numbers beyond the range return the stored bound directly, without a conversion to T that
    // might not hold them: in the "BYTE" law, 300 gives 127.
    if (display < m_displayMin)
        return m_min;
    if (display > m_displayMax)
        return m_max;
    T value {};
    // Inverse of toDisplay: with scale 0.5 and offset 20, display 51 gives (51 - 20) / 0.5 = 62.
    TQ2::fromDouble((display - m_displayOffset) / m_displayScale, value);
    return value;
}

template <typename T> T ControlLaw<T>::denormalise(double position, const T& lo, const T& hi, const T& current) const
{
    if constexpr (!ranged) {
        // A position says nothing about a type without a range, so the current value is kept.
        return current;
    } else {
        position = clampPosition(position);
        T out {};
        // Has to follow clampPosition, as the comparison is with exactly 0 and 1. An enabled
        // special value is returned here even when lo..hi is narrower than the law's range.
        if (outAtPosition(position, out))
            return out;
        const T l = clampedBound(lo);
        const T h = clampedBound(hi);
        return fromDisplay(linearDisplay(toDisplay(l), toDisplay(h), position));
    }
}

// Keeps files that include this header from instantiating these laws themselves. The definitions
// in ControlLaw.cpp use the same type list, so a type added there is covered on both sides.
#define TQ2_CONTROL_LAW_EXTERN(T) extern template class ControlLaw<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_CONTROL_LAW_EXTERN)
#undef TQ2_CONTROL_LAW_EXTERN

} // namespace TQ2
