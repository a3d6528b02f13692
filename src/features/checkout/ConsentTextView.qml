pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A consent sentence beside its box. The sentence arrives as styled text built by the
// checkout, every run escaped, its links the four in-kit addresses; a link goes back to the
// checkout and is never opened outside the kit. Each link is a control of its own over its
// words: Tab stops at it, the arrow keys move between the links of the sentence, Return, Enter
// and Space open it as a tap does, it is announced by its words, and its focus ring goes round
// its words on every line they take. A word too long for a line breaks with a hyphen where the
// kit's language allows, as in the kit's other texts.
TextEdit {
    id: root

    required property CheckoutViewModel checkout
    required property string sentence
    // The sentence as read aloud: its words without the markup.
    readonly property string plainSentence: root._partsOf(root.sentence)
        .filter((part, index) => index % 2 === 0).join("")
    // The links in reading order: their address, their words and where those lie in the
    // sentence as read aloud.
    readonly property var links: root._linksOf(root.sentence)
    // The link controls, in reading order.
    readonly property alias linkCount: linkControls.count
    // The sentence as read aloud with soft hyphens in the words a line cannot hold, in the
    // language the kit's texts are in. The document holds these characters.
    // Worked out again once the patterns it waited for have been read.
    readonly property string _shown: Hyphenation.hyphenatedToFit(
        root.plainSentence, root.font, root.width - root.leftPadding - root.rightPadding,
        Localized.language, root.Window.window) // qmllint disable type

    function _unescaped(text) {
        return text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"")
            .replace(/&#39;/g, "'").replace(/&amp;/g, "&")
    }

    function _escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
            .replace(/"/g, "&quot;")
    }

    // `sentence` split at its markup: its runs of text, unescaped, at the even places, its tags
    // as they are between them.
    function _partsOf(sentence) {
        return sentence.split(/(<[^>]*>)/).map((part, index) => index % 2 === 1
                                                ? part : root._unescaped(part))
    }

    // Where each character of `plain` lies in `shown`, the same text with soft hyphens put in:
    // past the soft hyphens put in before it. A soft hyphen `plain` has of its own is one of its
    // characters. What `shown` holds past the end of `plain`, where it lags a sentence that
    // changed, is placed as well.
    function _placesIn(shown, plain) {
        const places = []
        let at = 0
        for (let read = 0; read < plain.length || at < shown.length; ++read) {
            while (shown[at] === "\u00ad" && plain[read] !== "\u00ad")
                ++at
            places.push(at++)
        }
        return places
    }

    // `sentence` with the soft hyphens of `shown` in its runs of text; its markup as it is.
    function _withSoftHyphens(sentence, shown) {
        const parts = root._partsOf(sentence)
        const words = parts.filter((part, index) => index % 2 === 0).join("")
        const places = root._placesIn(shown, words)
        let read = 0
        return parts.map((part, index) => {
            if (index % 2 === 1)
                return part
            let hyphenated = ""
            for (let i = 0; i < part.length; ++i, ++read) {
                const after = read > 0 ? places[read - 1] + 1 : 0
                hyphenated += "\u00ad".repeat(places[read] - after) + part[i]
            }
            return root._escaped(hyphenated)
        }).join("")
    }

    // Where the character at `position` of the sentence read aloud lies in the document, past
    // the soft hyphens before it.
    function _inDocument(position) {
        if (position <= 0)
            return 0
        const places = root._placesIn(root._shown, root.plainSentence)
        return position > places.length ? root._shown.length
                                         : Math.min(places[position - 1] + 1, root._shown.length)
    }

    function _linksOf(sentence) {
        const found = []
        const anchor = /<a href="([^"]*)">([^<]*)<\/a>/g
        let read = 0
        let length = 0
        let match
        while ((match = anchor.exec(sentence)) !== null) {
            length += root._unescaped(sentence.substring(read, match.index)).length
            const words = root._unescaped(match[2])
            const lead = words.length - words.replace(/^\s+/, "").length
            const trimmed = words.trim()
            found.push({ address: root._unescaped(match[1]), words: trimmed,
                         start: length + lead, end: length + lead + trimmed.length })
            length += words.length
            read = anchor.lastIndex
        }
        return found
    }

    // The boxes the characters from `start` to `end` take, one per line.
    function _fragmentsOf(start, end) {
        const boxes = []
        let line = null
        // Never past the document, which may hold less than the sentence as it is torn down.
        const last = Math.min(end, root.length)
        let before = null
        for (let i = start; i < last; ++i) {
            const here = root.positionToRectangle(i)
            const next = root.positionToRectangle(i + 1)
            let left = Math.min(here.x, next.x)
            let right = Math.max(here.x, next.x)
            if (Math.abs(next.y - here.y) >= 1) {
                // The last character of a line, whose far edge no position marks: a blank
                // where the line breaks takes no room, any other character (a hyphen, the last
                // letter of a word broken there) its advance onwards in the direction the line
                // runs, and a soft hyphen, which measures nothing, the hyphen it shows there.
                const shown = root._shown.charAt(i)
                const character = shown === "\u00ad" ? "-" : shown
                const advance = /\s/.test(character) ? 0 : metrics.advanceWidth(character)
                const backwards = before !== null && Math.abs(before.y - here.y) < 1
                    && before.x > here.x
                left = backwards ? here.x - advance : here.x
                right = backwards ? here.x : here.x + advance
            }
            before = here
            if (line && Math.abs(line.y - here.y) < 1) {
                line.left = Math.min(line.left, left)
                line.right = Math.max(line.right, right)
            } else {
                line = { left: left, right: right, y: here.y, height: here.height }
                boxes.push(line)
            }
        }
        return boxes.filter(box => box.right > box.left)
    }

    // Rich text for the edit's document: spaces kept as they are, so the characters of the
    // document are those of the sentence read aloud and its soft hyphens, and the links in the
    // tint. The links' underlines are drawn below, not by the document: the software renderer
    // draws a decorated run's line a second time, offset by the item's place in the window, over
    // the words of other lines. The document names the side it is aligned to: a TextEdit lays its
    // document out again when the direction changes but draws again only what was edited, so the
    // words of an alignment it follows by itself would stay where the other direction put them.
    text: "<div style=\"white-space: pre-wrap; line-height: 120%\" align=\""
          + (root.effectiveHorizontalAlignment === TextEdit.AlignRight ? "right" : "left") + "\">"
          + root._withSoftHyphens(root.sentence, root._shown).replace(
              /(<a href="[^"]*">)([^<]*)(<\/a>)/g,
              "$1<span style=\"text-decoration: none\"><font color=\"" + TarvoTheme.tint
              + "\">$2</font></span>$3")
          + "</div>"
    textFormat: TextEdit.RichText
    readOnly: true
    selectByMouse: false
    activeFocusOnPress: false
    wrapMode: TextEdit.Wrap
    horizontalAlignment: TextEdit.AlignLeft
    font: TarvoTheme.font(TarvoFont.Body, Font.Normal)
    color: TarvoTheme.text
    Accessible.role: Accessible.StaticText
    Accessible.name: root.plainSentence
    onLinkActivated: link => root.checkout.openConsentLink(link)
    // Only the links take a tap; one beside them goes on to what lies under the sentence (the
    // tap that ends the typing), as with any text.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return root.linkAt(point.x, point.y).length > 0
        }
    }

    FontMetrics {
        id: metrics
        font: root.font
    }

    // A pointing hand over the links; taps still reach the text.
    HoverHandler {
        cursorShape: root.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    Repeater {
        id: linkControls
        model: root.links

        // A link is no button: an item that Tab stops at, announced as a link. It takes no
        // taps: the sentence opens the link tapped.
        delegate: Item {
            id: link

            required property var modelData
            required property int index

            // Laid out again whenever the sentence is.
            readonly property var fragments: {
                root.width; root.contentWidth; root.contentHeight
                root.effectiveHorizontalAlignment; root.text; root.font
                return root._fragmentsOf(root._inDocument(link.modelData.start),
                                         root._inDocument(link.modelData.end))
            }
            readonly property real _left: Math.min(...link.fragments.map(box => box.left))
            readonly property real _right: Math.max(...link.fragments.map(box => box.right))
            readonly property real _top: link.fragments.length > 0 ? link.fragments[0].y : 0
            // The focus came by key (Tab, an arrow, a sheet closed by key): the ring shows.
            property bool _byKeyboard: false
            readonly property bool visualFocus: link.activeFocus && link._byKeyboard

            function open() {
                root.checkout.openConsentLink(link.modelData.address)
            }
            function _moveTo(index) {
                const other = linkControls.itemAt(index)
                if (other)
                    other.forceActiveFocus(Qt.TabFocusReason)
            }

            objectName: root.objectName + "Link_" + link.index
            visible: link.fragments.length > 0
            x: link.visible ? link._left : 0
            y: link._top
            width: link.visible ? link._right - link._left : 0
            height: link.visible ? link.fragments[link.fragments.length - 1].y
                                   + link.fragments[link.fragments.length - 1].height - link._top
                                 : 0
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: link.modelData.words
            Accessible.focusable: true
            Accessible.onPressAction: link.open()
            // Its place is its words, not the whole box round them.
            containmentMask: QtObject {
                function contains(point: point): bool {
                    return link.fragments.some(box => point.x >= box.left - link.x
                                               && point.x <= box.right - link.x
                                               && point.y >= box.y - link.y
                                               && point.y <= box.y + box.height - link.y)
                }
            }
            onActiveFocusChanged: {
                if (link.activeFocus)
                    link._byKeyboard = SheetArea.byKeyboard(link)
            }

            Keys.onPressed: event => {
                // Onwards in reading order: right (left when mirrored) or down.
                const onwards = link.LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right
                const back = link.LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                        || event.key === Qt.Key_Space)
                    link.open()
                else if (event.key === onwards || event.key === Qt.Key_Down)
                    link._moveTo(link.index + 1)
                else if (event.key === back || event.key === Qt.Key_Up)
                    link._moveTo(link.index - 1)
                else
                    return
                event.accepted = true
            }

            // The underline, under the link's words on each line they take.
            Repeater {
                model: link.fragments

                delegate: Rectangle {
                    id: underline

                    required property var modelData

                    objectName: "linkUnderline"
                    x: underline.modelData.left - link.x
                    y: underline.modelData.y - link.y + metrics.ascent + metrics.underlinePosition
                    width: underline.modelData.right - underline.modelData.left
                    height: Math.max(1, metrics.lineWidth)
                    color: TarvoTheme.tint
                }
            }

            Repeater {
                model: link.visualFocus ? link.fragments : []

                delegate: Item {
                    id: line

                    required property var modelData

                    x: line.modelData.left - link.x
                    y: line.modelData.y - link.y
                    width: line.modelData.right - line.modelData.left
                    height: line.modelData.height

                    FocusRing {
                        objectName: "focusRing"
                        shown: true
                        controlRadius: TarvoTheme.radiusS / 2
                        offset: 2
                    }
                }
            }
        }
    }
}
