#pragma once

namespace TQ2 {
class Device;
}

namespace Vorp {

class SpeakerListModel;
class SpeakerModel;
class SpeakersModeModel;

// Pairs discovered loudspeakers with planned ones of the same key and model,
// in either direction: push (the planned object takes over the device and
// sends its settings) or pull (the discovered object takes the planned place
// and keeps the device's settings).
class SpeakerMatcher
{
public:
    explicit SpeakerMatcher(SpeakersModeModel* system)
        : m_system(system)
    { }

    bool canMatch(const SpeakerModel* a, const SpeakerModel* b) const;
    // The first member of list that can pair with speaker; null when the
    // list holds speaker itself.
    SpeakerModel* findMatch(const SpeakerModel* speaker, const SpeakerListModel* list) const;
    void matchAll(bool doPush);
    void pushMatch(SpeakerModel* planned, SpeakerModel* found);
    void pullMatch(SpeakerModel* planned, SpeakerModel* found);
    // The user's answer for a saved place and its unit: push sends the
    // place's settings to the unit at once, also while editing, since the
    // question comes up while the page is being set up; pull keeps the unit's.
    void settle(SpeakerModel* planned, SpeakerModel* found, bool doPush);
    // A matched place's unit came back on a new device (a power cut, a
    // cable, a replaced unit): push gives the unit the place's settings
    // again, which stay the system's; pull takes the unit's.
    void rebind(SpeakerModel* place, TQ2::Device* device, bool doPush);

private:
    SpeakersModeModel* m_system;
};

} // namespace Vorp
