/*
 * Turns block notifications into text entries that a test can compare in order, with an optional
 * hook for watching the order across several listeners.
 */
#pragma once

#include "values/DataBlockListener.h"

#include <functional>
#include <string>
#include <vector>

// Writes down each notification as one short text.
class RecordingBlockListener : public TQ2::DataBlockListener
{
public:
    void blocksChanged() override { note("blocks changed"); }
    void blockChanged(const std::string& name) override { note("changed " + name); }
    void blockRenamed(const std::string& oldName, const std::string& newName) override
    {
        note("renamed " + oldName + " " + newName);
    }
    void blockRemoved(const std::string& name) override { note("removed " + name); }

    std::vector<std::string> calls;
    // Runs after the entry is added, so it can already find it in calls; may stay empty.
    std::function<void()> onCall;

private:
    void note(const std::string& call)
    {
        calls.push_back(call);
        if (onCall)
            onCall();
    }
};
