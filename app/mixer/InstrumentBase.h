#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The instrument vocabulary of the input strips. The key names travel in the
// mixer's instrument word ("SETS^i.n.instrument^Drums:Kick") and are stored
// with the strips, so they are spelt exactly as the mixer knows them. A word
// the enumeration lacks reads as -1, which an int-based enumeration holds.
class InstrumentBase : public QObject
{
    Q_OBJECT

public:
    enum InstrumentType : int
    {
        InstrNone = 0,
        Drums = 1,
        Bass = 2,
        Guitar = 3,
        Vocal = 4,
        Keyboard = 5,
        Brass = 6,
        Woodwinds = 7,
        Strings = 8,
        Percussion = 9,
        DJ = 10,
        Others = 11
    };
    Q_ENUM(InstrumentType)

    enum Instrument : int
    {
        UnKnown = 0,
        Male = 1,
        Female = 2,
        Background = 3,
        Speech = 4,
        AcousticGuitar = 5,
        ElectricGuitar = 6,
        AcousticBass = 7,
        ElectricBass = 8,
        UprightBass = 9,
        Kick = 10,
        Snare = 11,
        HiHat = 12,
        Tom = 13,
        Overhead = 14,
        Violin = 15,
        Viola = 16,
        Cello = 17,
        Bongos = 18,
        Conga = 19,
        Bells = 20,
        Mallet = 21,
        Metallic = 22,
        Tambourine = 23,
        Trumpet = 24,
        Trombone = 25,
        Tuba = 26,
        Saxophone = 27,
        Clarinet = 28,
        Piano = 29,
        Organ = 30,
        Electric = 31,
        DJStereo = 32,
        Ukelele = 33,
        Mandolin = 34,
        Accordian = 35,
        Harmonica = 36,
        Mic = 37,
        DI = 38,
        RVBi = 39,
        LineIN = 40
    };
    Q_ENUM(Instrument)

    explicit InstrumentBase(QObject* parent = nullptr);
};

} // namespace Vorp
