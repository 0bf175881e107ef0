#pragma once

#include "tree/FolderModel.h"

namespace Vexlink3Test {

// /Node/ (value as given) with attribute Min 0, parameter Gain 0 holding
// attribute Max 10, sensor Level 5 and sub-folder Peq holding parameter Q 1.4.
inline Vexlink3::Folder& AddSampleNode(Vexlink3::FolderModel& model, const char* nodeValue)
{
    using namespace Vexlink3;
    model.AddFolderPath("Node", nodeValue, nullptr);
    Folder& node = *model.FindFolder("Node", nullptr);
    node.InsertAttribute(Attribute(nullptr, nullptr, "Min", "0", nullptr, true), nullptr);
    Parameter gain(nullptr, nullptr, "Gain", "0", nullptr, true);
    gain.InsertAttribute(Attribute(nullptr, nullptr, "Max", "10", nullptr, true), nullptr);
    node.InsertParameter(gain, nullptr);
    node.InsertParameter(Sensor(nullptr, nullptr, "Level", "5", nullptr, true), nullptr);
    model.AddFolderPath("Peq", "", &node);
    model.FindFolder("Peq", &node)->InsertParameter(Parameter(nullptr, nullptr, "Q", "1.4", nullptr, true), nullptr);
    return node;
}

} // namespace Vexlink3Test
