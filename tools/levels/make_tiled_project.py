#!/usr/bin/env python3
"""Writes the Tiled project of the levels (assets/levels/twinroll.tiled-project) and its object
types (assets/levels/objecttypes.json) from the game's own lists:

  - every registered component type, with its fields, becomes a class property type of the
    same name (from `twinroll-sim --components`), so a designer adds a property "Key" of type
    Key to an object and fills typeKey by name; fields that are enumerations with known names
    get an enum type "Component.field";
  - every prefab under assets/prefabs/ becomes an object type (the class of a point or tile
    object, offered in the editor's Class/Type box), coloured by folder, and so do the ground
    shapes Ground and Ledge.

  make_tiled_project.py SIM            write both files (SIM: the twinroll-sim executable)
  make_tiled_project.py SIM --check    exit 1 when the committed files differ from what SIM gives
"""
import json, os, subprocess, sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
LEVELS = os.path.join(ASSETS, "levels")
PROJECT = os.path.join(LEVELS, "twinroll.tiled-project")
OBJECT_TYPES = os.path.join(LEVELS, "objecttypes.json")

# Colours of the objects in the editor (#AARRGGBB), by prefab folder.
FOLDER_COLOURS = {"level": "#ffe0a020", "art": "#ff3f9f3f", "": "#ff8080c0"}
SHAPES = [("Ground", "#ffa86b3c"), ("Ledge", "#ff808890")]


def colour_to_tiled(c):
    """#RRGGBBAA (the game's) -> #AARRGGBB (Tiled's)."""
    c = c.lstrip("#")
    if len(c) == 6:
        c += "FF"
    return "#" + (c[6:8] + c[0:6]).lower()


def member(field, enums):
    kind, name, default = field["kind"], field["name"], field.get("default")
    if kind in ("bool", "int", "float", "string"):
        return {"name": name, "type": kind, "value": default}
    if kind == "color":
        return {"name": name, "type": "color", "value": colour_to_tiled(default)}
    if kind == "enum" and field.get("names"):
        # Stored as the name: scene files take enumerations by name, and the values need not
        # run 0, 1, 2, ...
        return {"name": name, "type": "string", "propertyType": enums[(field["component"], name)], "value": default}
    if kind == "ref":
        return {"name": name, "type": "string", "value": ""}  # "@Name" or "@path/to/child"
    # vec2, vec3, lists and records: their JSON text ("[1.5, 2]")
    return {"name": name, "type": "string", "value": json.dumps(default) if default is not None else ""}


def property_types(components):
    types, enums, next_id = [], {}, 1
    for c in components:
        for f in c["fields"]:
            if f["kind"] == "enum" and f.get("names"):
                f["component"] = c["type"]
                enum_name = "%s.%s" % (c["type"], f["name"])
                enums[(c["type"], f["name"])] = enum_name
                types.append({"id": next_id, "name": enum_name, "type": "enum", "storageType": "string",
                              "values": f["names"], "valuesAsFlags": False})
                next_id += 1
    for c in components:
        types.append({"id": next_id, "name": c["type"], "type": "class",
                      "members": sorted((member(f, enums) for f in c["fields"]), key=lambda m: m["name"])})
        next_id += 1
    return types


def object_types():
    out = [{"name": n, "color": col, "properties": []} for n, col in SHAPES]
    prefabs = os.path.join(ASSETS, "prefabs")
    names = []
    for root, _, files in os.walk(prefabs):
        for f in files:
            if f.endswith(".json"):
                rel = os.path.relpath(os.path.join(root, f), prefabs)[:-5].replace(os.sep, "/")
                names.append(rel)
    for n in sorted(names):
        folder = n.split("/")[0] if "/" in n else ""
        out.append({"name": n, "color": FOLDER_COLOURS.get(folder, FOLDER_COLOURS[""]), "properties": []})
    return out


def render(sim):
    components = json.loads(subprocess.run([sim, "--components"], check=True, capture_output=True, text=True).stdout)
    project = {"automappingRulesFile": "", "commands": [], "extensionsPath": "extensions", "folders": ["."],
               "objectTypesFile": "objecttypes.json", "propertyTypes": property_types(components["components"])}
    return {PROJECT: json.dumps(project, indent=4) + "\n", OBJECT_TYPES: json.dumps(object_types(), indent=4) + "\n"}


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        print(__doc__.strip())
        return 2
    files = render(sys.argv[1])
    if "--check" in sys.argv[2:]:
        stale = [p for p, text in files.items() if not os.path.exists(p) or open(p).read() != text]
        for p in stale:
            print("%s is out of date: run tools/levels/make_tiled_project.py %s" % (os.path.relpath(p, ASSETS), sys.argv[1]))
        return 1 if stale else 0
    for p, text in files.items():
        with open(p, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
