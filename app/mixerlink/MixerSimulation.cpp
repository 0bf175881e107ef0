/*
 * Plays the mixer's part from fixed model data and embedded presets, keeping no state between
 * calls. model() gives the word and effect types of a simulated mixer, and answer() maps one
 * command to the lines a mixer would send back.
 */
#include "MixerSimulation.h"

#include "FactoryPresets.h"
#include "MixerLine.h"

namespace Vorp {

MixerSimulation::Model MixerSimulation::model(int simulateType)
{
    switch (simulateType) {
    case 1:
        return { "wm12", { 0, 1, 2 } };
    case 2:
        return { "wm16", { 0, 1, 2, 3 } };
    case 3:
        // The list has one type per effect return, four here as in MixerPaths, and a type may
        // repeat.
        return { "wm24", { 0, 0, 1, 3 } };
    default:
        return {};
    }
}

MixerSimulation::Answer MixerSimulation::answer(const QByteArray& command)
{
    Answer answer;
    if (MixerLine::isEchoed(command)) {
        answer.lines = command + '\n';
    } else if (command.startsWith("PRESETLIST^")) {
        const QByteArray type = command.mid(command.lastIndexOf('^') + 1);
        if (const auto list = FactoryPresets::read(FactoryPresets::listPath(QString::fromUtf8(type))))
            answer.lines = *list + '\n';
        answer.reloadUserPresets = true;
    } else if (command.startsWith("READPRESET^") && command.contains("^f:") && command.count('^') >= 2) {
        // "READPRESET^T^f:N" gives type "T" and name "N"; a preset that cannot be read leaves the
        // answer without lines.
        const QByteArray type = command.split('^').at(1);
        const QByteArray name = command.mid(command.lastIndexOf(':') + 1);
        if (const auto preset
            = FactoryPresets::read(FactoryPresets::presetPath(QString::fromUtf8(type), QString::fromUtf8(name))))
            answer.lines = *preset + '\n';
    } else if (command.startsWith("WRITEPRESET^")) {
        answer.reloadUserPresets = true;
    }
    return answer;
}

} // namespace Vorp
