import QtQuick 2.15
import "../Components"

// The earlier instrument pane: the drum kit across the top and two columns
// of six instrument families; choosing one opens its menu beside the tile.
Item {
    id: pane

    readonly property var families: [
        { title: "DRUM KIT", type: "drum kit", image: "Icon_InsDrumsActive",
            subTypes: ["acoustic kit", "kick", "snare", "overhead", "tom", "hi hat"] },
        { title: "ELECTRIC GUITARS", type: "electric guitar", image: "Icon_Guitar-Electric",
            subTypes: ["lead guitar", "rhythm guitar"] },
        { title: "ACOUSTIC GUITARS", type: "acoustic guitar", image: "Icon_Guitar-Acoustic",
            subTypes: ["acoustic guitar", "classical guitar"] },
        { title: "ELECTRIC BASSES", type: "electric bass", image: "Icon_Bass-Electric",
            subTypes: ["electric bass"] },
        { title: "ACOUSTIC BASSES", type: "acoustic bass", image: "Icon_Bass-Acoustic",
            subTypes: ["acoustic bass", "upright bass"] },
        { title: "MANDOLIN FAMILY", type: "mandolin", image: "Icon_Others-Mandolin",
            subTypes: ["mandolin", "ukulele", "banjo"] },
        { title: "STRINGS", type: "strings", image: "Icon_Strings-Violin", subTypes: ["violin", "viola", "cello"] },
        { title: "VOCALS", type: "vocal", image: "Icon_Vocal-male",
            subTypes: ["male vocal", "female vocal", "background vocal"] },
        { title: "KEYBOARDS", type: "keyboard", image: "Icon_Keyboard-Piano",
            subTypes: ["piano", "organ", "synthesizer"] },
        { title: "BRASS", type: "brass", image: "Icon_Brass-Trumpet", subTypes: ["trumpet", "trombone", "tuba"] },
        { title: "WOODWINDS", type: "woodwinds", image: "Icon_Woodwinds-Saxophone",
            subTypes: ["saxophone", "clarinet", "flute"] },
        { title: "DJ", type: "dj", image: "Icon_DJ-DJ", subTypes: ["dj"] },
        { title: "OTHERS", type: "others", image: "Icon_Others-Mic", subTypes: ["mic", "line"] }
    ]
    // The family whose menu is open, or -1.
    property int selectedFamily: -1

    function select(family, tile) {
        selectedFamily = family
        var at = tile.mapToItem(pane, tile.width, 0)
        menu.x = at.x + 4 * scaleFactor
        menu.y = at.y
        menu.type = families[family].type
        menu.subTypes = families[family].subTypes
        menu.visible = true
    }

    implicitWidth: 600 * scaleFactor
    implicitHeight: 560 * scaleFactor

    Column {
        spacing: 8 * scaleFactor

        InstrumentPaneItem {
            id: drumKit
            objectName: "paneItem0"
            width: 368 * scaleFactor
            title: pane.families[0].title
            imageSource: "qrc:///Icons/" + pane.families[0].image + ".png"
            selected: menu.visible && pane.selectedFamily === 0
            onClicked: pane.select(0, drumKit)
        }

        Grid {
            columns: 2
            rowSpacing: 8 * scaleFactor
            columnSpacing: 8 * scaleFactor
            flow: Grid.TopToBottom
            rows: 6

            Repeater {
                model: 12

                InstrumentPaneItem {
                    id: tile
                    readonly property int family: index + 1
                    objectName: "paneItem" + family
                    title: pane.families[family].title
                    imageSource: "qrc:///Icons/" + pane.families[family].image + ".png"
                    selected: menu.visible && pane.selectedFamily === family
                    onClicked: pane.select(family, tile)
                }
            }
        }
    }

    InstrumentMenu {
        id: menu
        objectName: "instrumentMenu"
        visible: false
        z: 1
    }
}
