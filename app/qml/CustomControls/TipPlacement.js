.pragma library

// Where the tip popup goes beside the item it points at: placed by the
// step's direction (-90 right of it, 90 left, 180 above, 0 below), aligned on
// it, then kept inside the window. A tip in the right half is flipped so that
// it reads towards the item; a tip drawn above or below is moved 15 pixels
// so that the turned icon points at the item. Positions are whole pixels, as
// the popup keeps them.
//
// target: {x, y, width, height} in window coordinates; popup and window:
// {width, height}; offset: {x, y}. Returns {x, y, flipped}.
function place(target, popup, window, direction, alignment, offset) {
    var tw = target.width
    var th = target.height
    var w = popup.width
    var h = popup.height
    var x = Math.abs(target.x + offset.x) | 0
    var y = Math.abs(target.y + offset.y) | 0

    if (direction === -90)
        x = (x + tw) | 0
    else if (direction === 90)
        x = (x - w) | 0
    else if (direction === 180)
        y = (y - h) | 0
    else if (direction === 0)
        y = (y + th) | 0

    if (alignment === Qt.AlignHCenter)
        x = (x + tw / 2 - w / 2) | 0
    else if (alignment === Qt.AlignVCenter)
        y = (y + th / 2 - h / 2) | 0

    var flipped = x > window.width / 2 || direction === 90
    var outside = false
    if (x + w > window.width) {
        if (flipped) {
            // Flipped, the icon sits at the right: the tip ends where the
            // item ends, whatever the alignment.
            x = (Math.abs(target.x + offset.x) + tw - w) | 0
        } else {
            outside = true
            x = (window.width - w) | 0
        }
    }
    if (y + h > window.height)
        y = (window.height - h) | 0

    if (!outside && (direction === 0 || direction === 180))
        x = flipped ? x + 15 : x - 15
    // The shift never pushes a tip past the right edge (an item at the edge).
    if (x + w > window.width)
        x = (window.width - w) | 0
    return { x: x, y: y, flipped: flipped }
}

// Whether an item can be seen: visible, of some size, and not scrolled out
// of a clipping ancestor (a list keeps delegates beyond its edges).
function onScreen(item, root) {
    if (!item || !item.visible || item.width <= 0 || item.height <= 0)
        return false
    var at = item.mapToItem(root, 0, 0)
    for (var p = item.parent; p; p = p.parent) {
        if (!p.clip && p !== root)
            continue
        var box = p.mapToItem(root, 0, 0)
        if (at.x + item.width <= box.x || at.x >= box.x + p.width || at.y + item.height <= box.y
                || at.y >= box.y + p.height)
            return false
        if (p === root)
            break
    }
    return true
}

// The item of that object name that the user can see, looked for
// breadth-first below root (popups included: they live in the window's
// overlay); null when none is on screen.
function findShown(root, name) {
    if (!root || name.length === 0)
        return null
    var queue = [root]
    for (var head = 0; head < queue.length; ++head) {
        var item = queue[head]
        if (item.objectName === name && onScreen(item, root))
            return item
        if (!item.visible)
            continue
        var children = item.children
        for (var i = 0; i < children.length; ++i)
            queue.push(children[i])
    }
    return null
}
