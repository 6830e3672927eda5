#!/usr/bin/python3
"""Prints what an ODT text document holds, one JSON object per paragraph: its text, alignment,
indents (in points), whether it is a list item, and its runs of text with their formats.
Formats come from the automatic and named styles, following parent styles."""
import json
import sys

from odf.opendocument import load
from odf.namespaces import FONS, STYLENS, TEXTNS
from odf import text as odftext
from odf.style import Style

PARA_KEYS = {(FONS, "text-align"): "align", (FONS, "margin-left"): "left",
             (FONS, "margin-right"): "right", (FONS, "text-indent"): "first"}
TEXT_KEYS = {(FONS, "font-weight"): "weight", (FONS, "font-style"): "style",
             (STYLENS, "text-underline-style"): "underline", (FONS, "font-size"): "size",
             (FONS, "color"): "color", (STYLENS, "text-line-through-style"): "strike",
             (STYLENS, "font-name"): "font"}


def points(value):
    units = {"pt": 1.0, "in": 72.0, "cm": 72 / 2.54, "mm": 72 / 25.4}
    for unit, factor in units.items():
        if value.endswith(unit):
            return round(float(value[: -len(unit)]) * factor, 1)
    return value


def collect_styles(doc):
    styles = {}
    for container in (doc.styles, doc.automaticstyles):
        for style in container.getElementsByType(Style):
            props = {"parent": style.attributes.get((STYLENS, "parent-style-name"))}
            for child in style.childNodes:
                for key, value in child.attributes.items():
                    name = PARA_KEYS.get(key) or TEXT_KEYS.get(key)
                    if name:
                        props[name] = points(value) if name in ("left", "right", "first", "size") else value
            styles[style.attributes.get((STYLENS, "name"))] = props
    return styles


def resolved(styles, name):
    result, seen = {}, set()
    while name and name in styles and name not in seen:
        seen.add(name)
        for key, value in styles[name].items():
            if key != "parent":
                result.setdefault(key, value)
        name = styles[name].get("parent")
    return result


def runs(node, styles, inherited, out):
    for child in node.childNodes:
        if child.nodeType == child.TEXT_NODE:
            if out and out[-1]["format"] == inherited:
                out[-1]["text"] += child.data
            else:
                out.append({"text": child.data, "format": dict(inherited)})
        elif child.qname == (TEXTNS, "span"):
            fmt = dict(inherited)
            fmt.update(resolved(styles, child.attributes.get((TEXTNS, "style-name"))))
            runs(child, styles, fmt, out)
        elif child.qname == (TEXTNS, "s"):
            count = int(child.attributes.get((TEXTNS, "c"), "1"))
            out.append({"text": " " * count, "format": dict(inherited)})
        elif child.qname == (TEXTNS, "tab"):
            out.append({"text": "\t", "format": dict(inherited)})
        elif child.qname == (TEXTNS, "line-break"):
            out.append({"text": "\n", "format": dict(inherited)})
        else:
            runs(child, styles, inherited, out)


def list_kinds(doc):
    """The kind of each list style's first level: "bullet" or "number"."""
    kinds = {}
    for container in (doc.styles, doc.automaticstyles):
        for style in container.getElementsByType(odftext.ListStyle):
            levels = [c for c in style.childNodes if c.qname[0] == TEXTNS]
            if levels:
                kinds[style.attributes.get((STYLENS, "name"))] = levels[0].qname[1].split("-")[-1]
    return kinds


def list_kind(node, kinds):
    """False outside a list, else the kind of the outermost list's style."""
    kind, parent = False, node.parentNode
    while parent is not None:
        if getattr(parent, "qname", None) == (TEXTNS, "list"):
            name = parent.attributes.get((TEXTNS, "style-name"))
            kind = kinds.get(name, kind or "unknown")
        parent = parent.parentNode
    return kind


def main():
    doc = load(sys.argv[1])
    styles = collect_styles(doc)
    kinds = list_kinds(doc)
    for para in doc.text.getElementsByType(odftext.P) + doc.text.getElementsByType(odftext.H):
        fmt = resolved(styles, para.attributes.get((TEXTNS, "style-name")))
        out = []
        runs(para, styles, {k: v for k, v in fmt.items() if k not in PARA_KEYS.values()}, out)
        print(json.dumps({"text": "".join(r["text"] for r in out),
                          "align": fmt.get("align", "start"), "left": fmt.get("left", 0),
                          "right": fmt.get("right", 0), "first": fmt.get("first", 0),
                          "list": list_kind(para, kinds), "runs": out}, ensure_ascii=False))


main()
