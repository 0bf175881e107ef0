/*
 * Checks assets compiled into the test program, reading them by ":/" paths, which Qt looks up in
 * its resource system instead of on disk. Images are decoded in full, not just looked up, so a
 * damaged file or a missing format plugin fails as surely as a missing entry. The animation is
 * read frame by frame through a single reader, and font names are followed from the substitution
 * table to the font Qt really picks. The tests pass no data to each other, but installing the
 * fonts changes tables shared by the whole process, so that call has to come before the font
 * queries.
 */
#include "core/ApplicationFonts.h"

#include <QtCore/QFile>
#include <QtGui/QFont>
#include <QtGui/QFontInfo>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

// Every image the scene, its screens and its models name is embedded and
// readable: the loudspeaker pictures, the instrument icons, the splash screen.
TEST(EmbeddedResourcesTest, EveryNamedImageResolves)
{
    // The list is kept by hand, so a newly named image is covered only once its path is added
    // here. Resource paths are case sensitive and must be copied exactly, uneven spellings
    // included: "Icon_InsDJLineActive.png" sits beside "Icon_InsDJlineInactive.png", and
    // "Icon_InsStringActive.png" beside "Icon_InsStringsInactive.png". The doubled folder is real
    // too: "Icon_KWD312-Active_LS.png" is under ":/Icons/Icons/", its inactive partner under
    // ":/Icons/".
    const char* const paths[] = {
        ":/Icons/AddInstrument.png",
        ":/Icons/Background.png",
        ":/Icons/CheckMark.png",
        ":/Icons/CheckMark_white.png",
        ":/Icons/CloseIcon.png",
        ":/Icons/Delete.png",
        ":/Icons/DiscoveryAnimation.gif",
        ":/Icons/DownArrow.png",
        ":/Icons/Dynamics.png",
        ":/Icons/Edit.png",
        ":/Icons/EmptyStrip.png",
        ":/Icons/EmptyStripTextBackground.png",
        ":/Icons/Grouping.png",
        ":/Icons/Hand.png",
        ":/Icons/Hand_drag.png",
        ":/Icons/Hand_with_Clock.svg",
        ":/Icons/Ico_OnlineActive.png",
        ":/Icons/Ico_OnlineInActive.png",
        ":/Icons/Icon_Bass-Acoustic.png",
        ":/Icons/Icon_Bass-Electric.png",
        ":/Icons/Icon_Bass-Upright.png",
        ":/Icons/Icon_Brass-Trombone.png",
        ":/Icons/Icon_Brass-Trumpet.png",
        ":/Icons/Icon_Brass-Tuba.png",
        ":/Icons/Icon_Cancel.png",
        ":/Icons/Icon_ChannelActions.png",
        ":/Icons/Icon_Collapse.png",
        ":/Icons/Icon_CollapseGrp.png",
        ":/Icons/Icon_ComboJackInput-Green.png",
        ":/Icons/Icon_ComboJackInput-Normal.png",
        ":/Icons/Icon_ComboJackInput-Yellow.png",
        ":/Icons/Icon_DJ-DJ.png",
        ":/Icons/Icon_Discover.png",
        ":/Icons/Icon_Discovered.png",
        ":/Icons/Icon_Discovering.png",
        ":/Icons/Icon_Drag.png",
        ":/Icons/Icon_Drum-Hi.png",
        ":/Icons/Icon_Drum-Kick.png",
        ":/Icons/Icon_Drum-Overhead.png",
        ":/Icons/Icon_Drum-Snare.png",
        ":/Icons/Icon_Drum-Tom.png",
        ":/Icons/Icon_ExpandGrp.png",
        ":/Icons/Icon_FOH-Active.png",
        ":/Icons/Icon_FOH-InActive.png",
        ":/Icons/Icon_FX_Chorus.png",
        ":/Icons/Icon_FX_Delay.png",
        ":/Icons/Icon_FX_Reverb.png",
        ":/Icons/Icon_FX_Room.png",
        ":/Icons/Icon_Group.png",
        ":/Icons/Icon_GroupInactive.png",
        ":/Icons/Icon_GroupSmall.png",
        ":/Icons/Icon_Group_Strip.png",
        ":/Icons/Icon_Guitar-Acoustic.png",
        ":/Icons/Icon_Guitar-Electric.png",
        ":/Icons/Icon_Help.png",
        ":/Icons/Icon_IOHilight.png",
        ":/Icons/Icon_IOSelection.png",
        ":/Icons/Icon_InsBassActive.png",
        ":/Icons/Icon_InsBassInactive.png",
        ":/Icons/Icon_InsBrassActive.png",
        ":/Icons/Icon_InsBrassInactive.png",
        ":/Icons/Icon_InsDJLineActive.png",
        ":/Icons/Icon_InsDJlineInactive.png",
        ":/Icons/Icon_InsDrumsActive.png",
        ":/Icons/Icon_InsDrumsInactive.png",
        ":/Icons/Icon_InsGuitarActive.png",
        ":/Icons/Icon_InsGuitarInactive.png",
        ":/Icons/Icon_InsKeyboardActive.png",
        ":/Icons/Icon_InsKeyboardInactive.png",
        ":/Icons/Icon_InsOthersActive.png",
        ":/Icons/Icon_InsOthersInactive.png",
        ":/Icons/Icon_InsPercussionActive.png",
        ":/Icons/Icon_InsPercussionInactive.png",
        ":/Icons/Icon_InsStringActive.png",
        ":/Icons/Icon_InsStringsInactive.png",
        ":/Icons/Icon_InsVocalActive.png",
        ":/Icons/Icon_InsVocalInactive.png",
        ":/Icons/Icon_InsWoodwindsActive.png",
        ":/Icons/Icon_InsWoodwindsInactive.png",
        ":/Icons/Icon_KWD312-Inactive_LS.png",
        ":/Icons/Icon_KWD315-Inactive_LS.png",
        ":/Icons/Icon_KWD315SBW-Inactive_LS.png",
        ":/Icons/Icon_KWD318SBW-Inactive_LS.png",
        ":/Icons/Icon_Keyboard-Electric.png",
        ":/Icons/Icon_Keyboard-Organ.png",
        ":/Icons/Icon_Keyboard-Piano.png",
        ":/Icons/Icon_MI-LoadNew.png",
        ":/Icons/Icon_MI-SendSettings.png",
        ":/Icons/Icon_MaxView.png",
        ":/Icons/Icon_MiniView.png",
        ":/Icons/Icon_Mixer-Active.png",
        ":/Icons/Icon_Mixer-InActive.png",
        ":/Icons/Icon_NewDevice.png",
        ":/Icons/Icon_NewMixer.png",
        ":/Icons/Icon_Next.png",
        ":/Icons/Icon_Others-Accordian.png",
        ":/Icons/Icon_Others-DI.png",
        ":/Icons/Icon_Others-Harmonica.png",
        ":/Icons/Icon_Others-Mandolin.png",
        ":/Icons/Icon_Others-Mic.png",
        ":/Icons/Icon_Others-Ukelele.png",
        ":/Icons/Icon_Pair-Active.png",
        ":/Icons/Icon_PairInactive.png",
        ":/Icons/Icon_Pair_popup.png",
        ":/Icons/Icon_Pause.png",
        ":/Icons/Icon_Percussion-Bells.png",
        ":/Icons/Icon_Percussion-Bongos.png",
        ":/Icons/Icon_Percussion-Congo.png",
        ":/Icons/Icon_Percussion-Gong.png",
        ":/Icons/Icon_Percussion-Mallet.png",
        ":/Icons/Icon_Percussion-Tambourine.png",
        ":/Icons/Icon_Play.png",
        ":/Icons/Icon_Prev.png",
        ":/Icons/Icon_RecordDisabled.png",
        ":/Icons/Icon_RecordEnabled.png",
        ":/Icons/Icon_RecordEnabledActive.png",
        ":/Icons/Icon_ReplaceChannel.png",
        ":/Icons/Icon_Selected.png",
        ":/Icons/Icon_Strings-Cello.png",
        ":/Icons/Icon_Strings-Viola.png",
        ":/Icons/Icon_Strings-Violin.png",
        ":/Icons/Icon_UnSelected.png",
        ":/Icons/Icon_Vocal-Background.png",
        ":/Icons/Icon_Vocal-Female.png",
        ":/Icons/Icon_Vocal-Speech.png",
        ":/Icons/Icon_Vocal-male.png",
        ":/Icons/Icon_Woodwinds-Clarinet.png",
        ":/Icons/Icon_Woodwinds-Saxophone.png",
        ":/Icons/Icon_XLROutput-Green.png",
        ":/Icons/Icon_XLROutput-Normal.png",
        ":/Icons/Icons/Icon_KWD312-Active.png",
        ":/Icons/Icons/Icon_KWD312-Active_LS.png",
        ":/Icons/Icons/Icon_KWD312-Inactive.png",
        ":/Icons/Icons/Icon_KWD315-Active.png",
        ":/Icons/Icons/Icon_KWD315-Active_LS.png",
        ":/Icons/Icons/Icon_KWD315-Inactive.png",
        ":/Icons/Icons/Icon_KWD315SBW-Active.png",
        ":/Icons/Icons/Icon_KWD315SBW-Active_LS.png",
        ":/Icons/Icons/Icon_KWD315SBW-Inactive.png",
        ":/Icons/Icons/Icon_KWD318SBW-Active.png",
        ":/Icons/Icons/Icon_KWD318SBW-Active_LS.png",
        ":/Icons/Icons/Icon_KWD318SBW-Inactive.png",
        ":/Icons/Icons/Icon_KWD325-Active.png",
        ":/Icons/Icons/Icon_KWD325-Inactive.png",
        ":/Icons/Icons/Icon_KWD335-Active.png",
        ":/Icons/Icons/Icon_KWD335-Inactive.png",
        ":/Icons/KWD_Network.png",
        ":/Icons/LineIN.png",
        ":/Icons/MenuIcon.png",
        ":/Icons/MusicPlayer.png",
        ":/Icons/MuteOFFIcon.png",
        ":/Icons/MuteONIcon.png",
        ":/Icons/Network.png",
        ":/Icons/Pair.png",
        ":/Icons/Path.png",
        ":/Icons/PhantomOff.png",
        ":/Icons/PhantomOn.png",
        ":/Icons/Pointer.png",
        ":/Icons/Selected.png",
        ":/Icons/Setting.png",
        ":/Icons/SoloIcon.png",
        ":/Icons/SoloONIcon.png",
        ":/Icons/Splashscreen.png",
        ":/Icons/Splitter.png",
        ":/Icons/UpArrow.png",
        ":/Icons/Warning.png",
        ":/Icons/Wm12.png",
        ":/Icons/Wm16.png",
        ":/Icons/Wm24.png",
        ":/View/images/checkmark.png",
    };
    // The check inside is an EXPECT, so one run names every broken image instead of stopping at
    // the first.
    for (const char* path : paths) {
        const QString name = QString::fromLatin1(path);
        // A reader per path keeps each error text tied to its own image. The .gif and .svg entries
        // need their own Qt image handlers, so they also show that those can be loaded.
        QImageReader reader(name);
        // Decodes the pixels; for the animated .gif this covers the first frame only.
        const QImage image = reader.read();
        // The reader's error text tells a path that does not exist from a format that cannot be
        // read.
        EXPECT_FALSE(image.isNull()) << path << ": " << reader.errorString().toStdString();
    }
}

// The busy overlays' animation turns: several frames that differ.
TEST(EmbeddedResourcesTest, DiscoveryAnimationHasTurningFrames)
{
    // One reader serves the whole test because it holds the position in the animation; a second
    // reader would start again at the first frame.
    QImageReader reader(QStringLiteral(":/Icons/DiscoveryAnimation.gif"));
    ASSERT_TRUE(reader.supportsAnimation());
    // At least five frames are needed: 4 fails, 5 passes. A count of 0, which Qt gives when it
    // cannot tell the number, fails as well.
    EXPECT_GT(reader.imageCount(), 4);
    // Each read() moves on to the next frame, so these two calls yield frames one and two.
    const QImage first = reader.read();
    const QImage second = reader.read();
    // Null images must be ruled out first: two of them have the same empty size and would pass the
    // size check below.
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first.size(), second.size());
    // QImage compares pixel contents. With the sizes already found equal, a difference here means
    // that the picture itself changed.
    EXPECT_NE(first, second);
}

// The scene asks for Helvetica names; they all render in the embedded font,
// the light ones at regular weight.
TEST(EmbeddedResourcesTest, SceneFontNamesMapToTheEmbeddedFont)
{
    // Stops the test on failure, since the lookups below would then say nothing about the embedded
    // font.
    ASSERT_TRUE(Vorp::installApplicationFonts());
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Fonts/LICENSE")));
    for (const char* name : { "Helvetica", "Helvetica-Light", "HelveticaNeue-Light" }) {
        // substitute() returns the name it was given when no substitute is registered, so a
        // missing mapping shows up as a mismatch. Case is ignored because Qt 5 stores substitute
        // names in lower case.
        EXPECT_EQ(QFont::substitute(QString::fromLatin1(name))
                      .compare(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive),
            0)
            << name;
        // QFontInfo describes the font that was matched, not the one requested, so this catches a
        // substitute that is registered but cannot be found.
        const QFontInfo info(QFont(QString::fromLatin1(name)));
        EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans")) << name;
        // The weight comes from the matched face: "Helvetica-Light" must give QFont::Normal, not
        // QFont::Light, despite its name.
        EXPECT_EQ(info.weight(), QFont::Normal) << name;
    }
}
