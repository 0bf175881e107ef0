.pragma library

// Where the tip popup goes beside the item it points at: on the side the
// direction names (-90 right of it, 90 left, 180 above, 0 below) when the
// window has room there and the tip covers none of the labels given (the
// texts around the item); otherwise on the first side that has room and
// covers none, the opposite side first; when every side with room covers
// some, moved away from the item on the first of those sides where it then
// covers none, and failing that on the side covering fewest. Its turned icon points at the item's
// middle, or, where that covers a label, slides along a wide or tall item
// to where it covers none; the tip is kept inside the window. Above or below,
// a tip whose item lies in the right half is flipped (icon at its right) so
// that it reads towards the item; to the left of the item it is flipped too,
// so that the icon is next to the item. The step's alignment does not move
// the tip: centring a tip above or below on the item laid it over the item,
// and aligning it by an edge left a small item's icon pointing past it.
// Positions are whole pixels, as the popup keeps them.
//
// target: {x, y, width, height} in window coordinates; popup: {width,
// height, pointer}, pointer being how far the icon's middle lies from the
// popup's nearer side (half the width when not given); window: {width,
// height}; offset: {x, y}; labels (optional): [{x, y, width, height}] in
// window coordinates. Returns {x, y, flipped, direction, covered, aim},
// direction being the side taken, which turns the icon, covered the number
// of labels the tip lies over and aim where along the item the icon points
// (across it above or below, along it beside it).
function place(target, popup, window, direction, offset, labels) {
    var tw = target.width
    var th = target.height
    var w = popup.width
    var h = popup.height
    var pointer = popup.pointer !== undefined ? popup.pointer : w / 2
    var tx = Math.abs(target.x + offset.x)
    var ty = Math.abs(target.y + offset.y)
    labels = labels || []

    function room(side) {
        if (side === 0)
            return ty + th + h <= window.height
        if (side === 180)
            return ty - h >= 0
        if (side === -90)
            return tx + tw + w <= window.width
        return tx - w >= 0
    }

    // The tip on a side with its icon at aim: across the item's width above
    // or below it, along its height beside it; away more from the item.
    function onSide(side, aim, away) {
        away = away || 0
        var x, y, flipped
        if (side === 0 || side === 180) {
            y = side === 0 ? ty + th + away : ty - h - away
            flipped = tx + tw / 2 > window.width / 2
            x = flipped ? aim + pointer - w : aim - pointer
        } else {
            x = side === 90 ? tx - w - away : tx + tw + away
            y = aim - h / 2
            flipped = side === 90
        }
        // Whole pixels, rounded away from the item so that the tip never
        // laps over it.
        x = Math.max(0, Math.min(side === -90 ? Math.ceil(x) : Math.floor(x), Math.floor(window.width - w)))
        y = Math.max(0, Math.min(side === 0 ? Math.ceil(y) : Math.floor(y), Math.floor(window.height - h)))
        var covered = 0
        for (var i = 0; i < labels.length; ++i) {
            var l = labels[i]
            if (l.x < x + w && x < l.x + l.width && l.y < y + h && y < l.y + l.height)
                ++covered
        }
        return { x: x, y: y, flipped: flipped, direction: side, covered: covered, aim: aim, away: away }
    }

    // On a side, the icon level with the item's middle; when that covers a
    // label, the icon slides along the item (a wide or tall one) to where
    // the tip covers none, nearest the middle first.
    function bestOnSide(side) {
        var across = side === 0 || side === 180
        var middle = across ? tx + tw / 2 : ty + th / 2
        var reach = Math.max(0, (across ? tw : th) / 2 - 5)
        var best = onSide(side, middle)
        for (var step = 10; step <= reach && best.covered > 0; step += 10) {
            var options = [onSide(side, middle - step), onSide(side, middle + step)]
            for (var i = 0; i < options.length; ++i) {
                if (options[i].covered < best.covered)
                    best = options[i]
            }
        }
        return best
    }

    var opposite = { "0": 180, "180": 0, "-90": 90, "90": -90 }
    var across = direction === 0 || direction === 180 ? [-90, 90] : [0, 180]
    var sides = [direction, opposite[direction], across[0], across[1]]
    var best = null
    for (var i = 0; i < sides.length; ++i) {
        if (!room(sides[i]))
            continue
        var placed = bestOnSide(sides[i])
        if (placed.covered === 0)
            return placed
        if (best === null || placed.covered < best.covered)
            best = placed
    }
    // Every side with room covers texts right beside the item: the tip
    // moves away from it on those sides, the step's first, until it covers
    // none (its icon still turned towards the item).
    for (var j = 0; j < sides.length && best !== null; ++j) {
        if (!room(sides[j]))
            continue
        var horizontal = sides[j] === 0 || sides[j] === 180
        var middle = horizontal ? tx + tw / 2 : ty + th / 2
        for (var away = 10; away <= (horizontal ? h : w); away += 10) {
            var moved = onSide(sides[j], middle, away)
            var inside = horizontal ? moved.y === (sides[j] === 0 ? Math.ceil(ty + th + away)
                                                                   : Math.floor(ty - h - away))
                                    : moved.x === (sides[j] === -90 ? Math.ceil(tx + tw + away)
                                                                    : Math.floor(tx - w - away))
            if (!inside)
                break
            if (moved.covered === 0)
                return moved
        }
    }
    if (best !== null)
        return best
    // No side has room (an item as large as the window): the step's side,
    // inside the window.
    return onSide(direction, direction === 0 || direction === 180 ? tx + tw / 2 : ty + th / 2)
}

// The rectangles, in root's coordinates, of the texts shown in and around
// an item (below its parent, which frames it with its neighbours, or below
// the wider area the item names as its tipLabelArea): what a tip pointing
// at the item must leave readable.
function labelRects(item, root) {
    var rects = []
    if (!item || !root || !inWindow(item, root))
        return rects
    var area = item.tipLabelArea ? item.tipLabelArea : item.parent ? item.parent : item
    var queue = [area]
    for (var head = 0; head < queue.length; ++head) {
        var next = queue[head]
        if (!next.visible || next.opacity <= 0)
            continue
        if (typeof next.text === "string" && next.text.length > 0 && next.paintedWidth !== undefined
                && next.paintedWidth > 0 && onScreen(next, root)) {
            var dx = next.horizontalAlignment === Qt.AlignRight ? next.width - next.paintedWidth
                   : next.horizontalAlignment === Qt.AlignHCenter ? (next.width - next.paintedWidth) / 2 : 0
            var dy = next.verticalAlignment === Qt.AlignBottom ? next.height - next.paintedHeight
                   : next.verticalAlignment === Qt.AlignVCenter ? (next.height - next.paintedHeight) / 2 : 0
            var at = next.mapToItem(root, dx, dy)
            rects.push({ x: at.x, y: at.y, width: next.paintedWidth, height: next.paintedHeight, text: next.text })
        }
        var children = next.children
        for (var i = 0; i < children.length; ++i)
            queue.push(children[i])
    }
    return rects
}

// Whether an item is still in root's window. A list releases a strip it no
// longer shows (its row removed, another system opened) before the strip is
// deleted: out of the window, with what it drew through its context gone,
// it is read no more than a deleted one.
function inWindow(item, root) {
    var top = item
    while (top.parent)
        top = top.parent
    var rootTop = root
    while (rootTop.parent)
        rootTop = rootTop.parent
    return top === rootTop
}

// Whether an item can be seen: in the window, visible, of some size, and not
// scrolled out of a clipping ancestor (a list keeps delegates beyond its
// edges).
function onScreen(item, root) {
    if (!item || !item.visible || item.width <= 0 || item.height <= 0 || !inWindow(item, root))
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
