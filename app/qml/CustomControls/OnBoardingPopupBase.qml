import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import QvControls 1.0
import "TipPlacement.js" as TipPlacement

// The tip popup: shows the onboarding wizard's current step next to the item
// the current screen points it at, with the buttons that walk the series.
// Not modal: the screen under it stays usable.
Popup {
    id: tip
    objectName: "onboardingBase"

    // The item the step names (the wizard's target), looked up by object
    // name when the step changes; a screen may point the tip elsewhere in
    // answer to currentStepChanged.
    property Item hilitItem: null
    property int offsetX: 0
    property int offsetY: 0
    // An information tip: no buttons, the text takes the whole height.
    property bool info: false
    property alias text: textItem
    property alias icon: iconItem
    property alias nextButton: forwardButton
    property alias skipButton: skipButtonItem
    property alias backButton: backButtonItem
    // The fade in and out; tests shorten it.
    property int fadeDuration: 200
    // Held back while the screen under the tip asks a question (a placed
    // loudspeaker's "Update Speaker Settings"), or while any prompt is open
    // in the window, unless the tip is about that prompt: the tip stays out
    // of the way, below it, until the question is answered, then shows again.
    property bool heldBack: false
    readonly property bool waiting: heldBack || promptWatch.promptOpen
    property bool shown: false

    property bool flipped: false
    // The side the tip is drawn on, which turns its icon: the step's, unless
    // the window has no room there or the tip would cover the texts around
    // its target.
    property int side: onBoardingWizard.displayDirection
    // How far the icon moves into the padding towards an item near the
    // window's edge, where the tip itself can go no further.
    property real iconShift: 0
    // The target's frame in window coordinates, for the highlight.
    property rect targetRect: Qt.rect(0, 0, 0, 0)

    // The step's target, when it is on screen: in the window's content or in
    // an open popup (popups draw in the overlay, beside the content).
    function findTarget() {
        var window = parent
        if (!window)
            return null
        var found = TipPlacement.findShown(window, onBoardingWizard.target)
        return found ? found : TipPlacement.findShown(Overlay.overlay, onBoardingWizard.target)
    }

    // Without a target on screen the tip waits in the middle of the window.
    function placeNow() {
        var window = parent
        if (!window)
            return
        if (!hilitItem || !TipPlacement.onScreen(hilitItem, window)) {
            targetRect = Qt.rect(0, 0, 0, 0)
            x = Math.round((window.width - width) / 2)
            y = Math.round((window.height - height) / 2)
            flipped = false
            side = onBoardingWizard.displayDirection
            iconShift = 0
            return
        }
        var at = hilitItem.mapToItem(window, 0, 0)
        targetRect = Qt.rect(at.x, at.y, hilitItem.width, hilitItem.height)
        var direction = onBoardingWizard.displayDirection
        var placed = TipPlacement.place({ x: at.x, y: at.y, width: hilitItem.width, height: hilitItem.height },
                                        { width: width, height: height, pointer: padding + iconItem.width / 2 },
                                        { width: window.width, height: window.height }, direction,
                                        { x: offsetX, y: offsetY }, TipPlacement.labelRects(hilitItem, window))
        x = placed.x
        y = placed.y
        flipped = placed.flipped
        side = placed.direction
        iconShift = 0
        if (side === 0 || side === 180) {
            var pointer = padding + iconItem.width / 2
            var middle = placed.aim - x
            var wanted = middle - (flipped ? width - pointer : pointer)
            iconShift = Math.max(-leftPadding, Math.min(rightPadding, wanted))
        }
    }

    // The texts around the target that the tip lies over: none, unless no
    // side of the target had room without.
    function coveredLabels() {
        var window = parent
        if (!window || !hilitItem)
            return []
        var covered = []
        var labels = TipPlacement.labelRects(hilitItem, window)
        for (var i = 0; i < labels.length; ++i) {
            var l = labels[i]
            if (l.x < x + width && x < l.x + l.width && l.y < y + height && y < l.y + l.height)
                covered.push(l.text)
        }
        return covered
    }

    function resetOffsets() {
        offsetX = 0
        offsetY = 0
    }

    // At least 500 by 150; taller when the step's text needs it.
    width: 500 * scaleFactor
    height: Math.max(150 * scaleFactor, topPadding + bottomPadding + textItem.implicitHeight
                     + (info ? 0 : buttonRow.height + 5 * scaleFactor))
    padding: 20 * scaleFactor
    modal: false
    focus: true
    dim: false
    closePolicy: Popup.NoAutoClose
    opacity: shown && !waiting ? 1 : 0
    z: waiting ? -1 : 0
    // Faded out, it would still lie over the prompt and take its clicks.
    enabled: !waiting

    Behavior on opacity {
        NumberAnimation { duration: tip.fadeDuration }
    }

    PromptWatch {
        id: promptWatch
        overlay: tip.Overlay.overlay
        target: tip.hilitItem
    }

    onHilitItemChanged: placeNow()
    onAboutToShow: {
        shown = true
        if (!hilitItem)
            hilitItem = findTarget()
        placeNow()
    }
    onClosed: {
        resetOffsets()
        shown = false
        onBoardingWizard.hide()
    }

    Component.onCompleted: {
        onBoardingWizard.popupHeight = height
        onBoardingWizard.popupWidth = width
    }

    Connections {
        target: onBoardingWizard
        // Before the screens follow currentStepChanged: a screen that points
        // the tip itself comes after.
        function onStepIDChanged() {
            tip.hilitItem = tip.findTarget()
        }
        function onShowOnBoarding() {
            tip.open()
        }
        function onHideOnBoarding() {
            tip.close()
        }
    }

    // The tip moves with its target when the window or the target is resized.
    Connections {
        target: tip.parent
        function onWidthChanged() {
            tip.placeNow()
        }
        function onHeightChanged() {
            tip.placeNow()
        }
    }
    Connections {
        target: tip.hilitItem
        ignoreUnknownSignals: true
        function onWidthChanged() {
            tip.placeNow()
        }
        function onHeightChanged() {
            tip.placeNow()
        }
    }

    // A target that appears or moves once the tip is up (a panel sliding
    // in, a list scrolling to it) is followed.
    Timer {
        objectName: "tipFollowTimer"
        interval: 100
        repeat: true
        running: tip.visible
        onTriggered: {
            if (!tip.hilitItem || !TipPlacement.onScreen(tip.hilitItem, tip.parent)) {
                var found = tip.findTarget()
                if (found)
                    tip.hilitItem = found
                else if (tip.hilitItem && !TipPlacement.inWindow(tip.hilitItem, tip.parent))
                    tip.hilitItem = null
            }
            tip.placeNow()
        }
    }

    background: Item {
        // The frame around the target: drawn with the tip, so it stays
        // above whatever popup the target sits in.
        Rectangle {
            objectName: "tipHighlight"
            x: tip.targetRect.x - tip.x - 3
            y: tip.targetRect.y - tip.y - 3
            width: tip.targetRect.width + 6
            height: tip.targetRect.height + 6
            visible: tip.targetRect.width > 0
            color: "transparent"
            radius: 6
            border.width: 2
            border.color: "#50E3C2"
        }
        // Opaque: the labels of the screen behind showed through the text.
        Rectangle {
            id: panel
            objectName: "tipPanel"
            anchors.fill: parent
            color: "black"
            radius: 15
        }
        DropShadow {
            anchors.fill: panel
            source: panel
            verticalOffset: 10
            radius: 15
            color: Qt.rgba(0, 0, 0, 0.35)
            opacity: 0.5
        }
    }

    contentItem: Item {
        Image {
            id: iconItem
            objectName: "tipIcon"
            // Placed by x, not by switching anchors: a flip that set the new
            // side's anchor before clearing the old one stretched the icon
            // over the whole tip and left the text no width.
            x: (tip.flipped ? parent.width - width : 0) + tip.iconShift
            anchors.verticalCenter: parent.verticalCenter
            width: 100 * scaleFactor
            height: 100 * scaleFactor
            source: onBoardingWizard.icon
            fillMode: Image.PreserveAspectFit
            rotation: tip.side
        }

        Text {
            id: textItem
            objectName: "tipText"
            anchors.top: parent.top
            anchors.bottom: tip.info ? parent.bottom : buttonRow.top
            anchors.bottomMargin: tip.info ? 0 : 5 * scaleFactor
            x: tip.flipped ? 0 : iconItem.width + 10 * scaleFactor
            width: parent.width - iconItem.width - 10 * scaleFactor
            text: onBoardingWizard.displayText
            textFormat: Text.PlainText
            color: "#50E3C2"
            font.pixelSize: 16 * fontFactor
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }

        Row {
            id: buttonRow
            objectName: "tipButtons"
            visible: !tip.info
            anchors.bottom: parent.bottom
            x: tip.flipped ? 0 : parent.width - width - 20 * scaleFactor
            height: 50 * scaleFactor
            spacing: 20 * scaleFactor
            layoutDirection: Qt.RightToLeft

            TipButton {
                id: forwardButton
                objectName: "tipNextButton"
                text: onBoardingWizard.nextVisible ? "Next" : "Done"
                onClicked: {
                    var forward = onBoardingWizard.nextVisible
                    tip.resetOffsets()
                    tip.close()
                    if (forward)
                        onBoardingWizard.next()
                    else
                        onBoardingWizard.done()
                }
            }
            TipButton {
                id: skipButtonItem
                objectName: "tipSkipButton"
                text: "Skip"
                visible: onBoardingWizard.nextVisible
                onClicked: {
                    tip.resetOffsets()
                    tip.close()
                    onBoardingWizard.skip()
                }
            }
            TipButton {
                id: backButtonItem
                objectName: "tipBackButton"
                text: "Back"
                visible: onBoardingWizard.backVisible
                onClicked: {
                    tip.resetOffsets()
                    onBoardingWizard.back()
                }
            }
        }
    }
}
