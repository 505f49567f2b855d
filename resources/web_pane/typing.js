// Whether the element that has the focus takes typed text, where Backspace deletes rather than goes back.
(function () {
    var element = document.activeElement;
    return !!element && (element.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(element.tagName));
})();
