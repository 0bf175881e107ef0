/*
 * Checks a setting line against tables of the paths a mixer knows. The constructor turns the model
 * word into counts of inputs, aux buses and returns. fault splits the line at its carets and the
 * path at its dots, picks the tables by the first component and compares the rest piece by piece.
 * An empty answer means that no fault was found, and lines that are no setting lines get it as
 * well.
 */
#include "WirePathGrammar.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace MixerLinkTest {

namespace {

// Pattern components: a word, or "#aux" (an aux bus of the model), "#fx" (an
// effect, 0 to 3), "#peak" (a graphic band, 0 to 30).
using Pattern = QByteArrayList;

// Splits each text at its dots, so "eq.b1.freq" becomes three components to compare one by one
// with those of a path.
QList<Pattern> patterns(std::initializer_list<const char*> texts)
{
    QList<Pattern> list;
    for (const char* text : texts)
        list.append(QByteArray(text).split('.'));
    return list;
}

// What every strip with a fader carries: inputs, line input sides, player
// sides and effect returns.
const QList<Pattern>& stripParameters()
{
    // Built on the first call and kept until the program ends, so the pointers to it that fault
    // passes around stay valid.
    static const QList<Pattern> list = patterns({ "mix", "pan", "mute", "solo", "stereoIndex", "aux.#aux.value",
        "aux.#aux.mute", "aux.#aux.post", "eq.bypass", "eq.linked", "eq.prname", "eq.prmod", "eq.easy", "eq.bass",
        "eq.mid", "eq.treble", "eq.b1.freq", "eq.b1.gain", "eq.b1.q", "eq.b2.freq", "eq.b2.gain", "eq.b2.q",
        "eq.b3.freq", "eq.b3.gain", "eq.b3.q", "eq.b4.freq", "eq.b4.gain", "eq.b4.q",
        // The filters carry frequency only.
        "eq.hpf.freq", "eq.lpf.freq", "deesser.enabled", "deesser.freq", "deesser.threshold", "deesser.ratio",
        "dyn.bypass", "dyn.threshold", "dyn.ratio", "dyn.gate", "dyn.gain", "dyn.attack", "dyn.release", "dyn.outgain",
        "dyn.softknee", "dyn.prname", "dyn.prmod", "gate.enabled", "gate.bypass", "gate.thresh", "gate.attack",
        "gate.hold", "gate.release", "gate.depth", "gate.prname", "gate.prmod" });
    return list;
}

const QList<Pattern>& inputParameters()
{
    static const QList<Pattern> list
        = patterns({ "gain", "hiz", "phantom", "invert", "input", "mgmask", "vca", "fx.#fx.value", "fx.#fx.mute" });
    return list;
}

const QList<Pattern>& preampParameters()
{
    static const QList<Pattern> list = patterns({ "gain", "phantom" });
    return list;
}

const QList<Pattern>& groupParameters()
{
    static const QList<Pattern> list = patterns({ "mute", "solo" });
    return list;
}

const QList<Pattern>& returnParameters()
{
    static const QList<Pattern> list = patterns({ "fxtype", "par1", "par2", "par3", "par4", "par5", "par6", "bpm" });
    return list;
}

// Aux and master buses: their faders and their graphic equaliser and
// dynamics presets.
const QList<Pattern>& busParameters()
{
    static const QList<Pattern> list = patterns({ "mix", "mute", "solo", "eq.linked", "eq.bypass", "eq.prname",
        "eq.prmod", "eq.peak.#peak", "eq.peak.l.#peak", "eq.peak.r.#peak", "dyn.linked", "dyn.threshold", "dyn.gain",
        "dyn.ratio", "dyn.softknee", "dyn.attack", "dyn.release", "dyn.outgain", "dyn.prname", "dyn.l.threshold",
        "dyn.l.ratio", "dyn.l.softknee", "dyn.l.attack", "dyn.l.release", "dyn.l.outgain", "dyn.r.threshold",
        "dyn.r.ratio", "dyn.r.softknee", "dyn.r.attack", "dyn.r.release", "dyn.r.outgain", "gate.enabled",
        "gate.bypass", "gate.thresh", "gate.attack", "gate.hold", "gate.release", "gate.depth", "gate.prname",
        "gate.prmod", "tempo", "zvf.enabled", "zvf.fmode", "zvf.cmode", "zvf.numtotal", "zvf.numfixed", "zvf.logic",
        "zvf.livelift", "zvf.sensitivity" });
    return list;
}

// Takes one to three decimal digits whose value is below the bound. A sign or a blank fails, a
// leading zero passes: "07" counts as 7.
bool isNumber(const QByteArray& text, int below)
{
    // The length is limited before toInt runs, so the value is at most 999 and cannot overflow.
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return text.toInt() < below;
}

} // namespace

// Any other word leaves the three counts at zero: then no index is accepted for "i", "hw", "f" and
// "a", while "l", "p" and "s" keep their fixed counts.
WirePathGrammar::WirePathGrammar(const QByteArray& modelWord)
{
    // Inputs, aux buses and effect returns of each model.
    if (modelWord == "wm12") {
        m_inputs = 8;
        m_aux = 2;
        m_returns = 3;
    } else if (modelWord == "wm16") {
        m_inputs = 12;
        m_aux = 4;
        m_returns = 4;
    } else if (modelWord == "wm24") {
        m_inputs = 20;
        m_aux = 8;
        m_returns = 4;
    }
}

QString WirePathGrammar::fault(const QByteArray& line) const
{
    const bool text = line.startsWith("SETS^");
    if (!text && !line.startsWith("SETD^"))
        return {};
    const QByteArrayList fields = line.split('^');
    // "SETD^i.0.mix^0.5" gives three fields. A caret inside the value would give a fourth, so such
    // a line fails here.
    if (fields.size() != 3)
        return QStringLiteral("not three fields");
    const QByteArrayList path = fields.at(1).split('.');
    const QByteArray& target = path.value(0);

    const auto matches = [this](const QByteArrayList& rest, const QList<Pattern>& list) {
        for (const Pattern& pattern : list) {
            // Comparing the lengths first keeps rest.at(i) in range below.
            if (pattern.size() != rest.size())
                continue;
            bool same = true;
            for (int i = 0; i < pattern.size() && same; ++i) {
                const QByteArray& want = pattern.at(i);
                if (want == "#aux")
                    same = isNumber(rest.at(i), m_aux);
                else if (want == "#fx")
                    same = isNumber(rest.at(i), 4);
                else if (want == "#peak")
                    same = isNumber(rest.at(i), 31);
                else
                    same = want == rest.at(i);
            }
            if (same)
                return true;
        }
        return false;
    };
    // A target with an index below count, then the parameter.
    const auto indexed = [&](int count, std::initializer_list<const QList<Pattern>*> lists,
                             std::initializer_list<const char*> textNames) -> QString {
        // Target, index and at least one parameter component are needed. On a wm16, with inputs 0
        // to 11, "i.12.mix" ends here.
        if (path.size() < 3 || !isNumber(path.at(1), count))
            return QStringLiteral("no such %1 on this model").arg(QString::fromLatin1(target));
        const QByteArrayList rest = path.mid(2);
        // Text names come before the tables, so a name sent with SETD gets its own message instead
        // of "no such parameter".
        for (const char* name : textNames)
            if (rest == QByteArrayList { name })
                return text ? QString() : QStringLiteral("a text parameter set by SETD");
        // The parameter is none of the target's text names by now, so SETS is wrong whether or not
        // the tables know the path.
        if (text)
            return QStringLiteral("SETS for a parameter that is no text");
        for (const QList<Pattern>* list : lists)
            if (matches(rest, *list))
                return {};
        return QStringLiteral("no such parameter");
    };

    if (target == "i")
        return indexed(m_inputs, { &stripParameters(), &inputParameters() }, { "name", "instrument" });
    if (target == "hw")
        return indexed(m_inputs, { &preampParameters() }, {});
    if (target == "l")
        return indexed(2, { &stripParameters() }, { "name" });
    if (target == "p")
        return indexed(2, { &stripParameters() }, {});
    if (target == "f")
        return indexed(m_returns, { &stripParameters(), &returnParameters() }, { "name" });
    if (target == "a")
        return indexed(m_aux, { &busParameters() }, {});
    if (target == "s")
        return indexed(6, { &groupParameters() }, {});
    // The targets below have no text parameters, so one test refuses SETS for them all, unknown
    // targets included.
    if (text)
        return QStringLiteral("SETS for a parameter that is no text");
    // The master has no index: its parameter follows the target directly, as in "m.eq.peak.30".
    if (target == "m")
        return matches(path.mid(1), busParameters()) ? QString() : QStringLiteral("no such master parameter");
    // Whole paths, compared with their dots. The mgmask of an input is another path, "i.0.mgmask",
    // and was handled above.
    if (fields.at(1) == "mgmask" || fields.at(1) == "settings.lanbus")
        return {};
    // Any single name that is not empty passes after "var"; the name itself is not checked.
    if (target == "var" && path.size() == 2 && !path.at(1).isEmpty())
        return {};
    return QStringLiteral("no such target");
}

} // namespace MixerLinkTest
