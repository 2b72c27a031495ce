"""Writes the decoration and effect prefabs of assets/prefabs/art (engine components only)."""
import json, os
D = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "prefabs", "art")
os.makedirs(D, exist_ok=True)

def sr(sprite, size, pivot=(0.5, 0), layer="Default", order=0, color=None, **kw):
    c = {"type": "SpriteRenderer", "sprite": sprite, "size": list(size), "pivot": list(pivot),
         "sortingLayerName": layer, "sortingOrder": order}
    if color: c["color"] = color
    c.update(kw)
    return c

def save(name, obj, comment):
    obj = dict(obj)
    obj = {"name": name, "comment": comment, **{k: v for k, v in obj.items() if k != "name"}}
    with open(os.path.join(D, name + ".json"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")

deco = [
    ("JungleTree", "jungle/tree1", (4.0, 5.0), "a big round jungle tree; pivot at the foot of the trunk"),
    ("PalmTree", "jungle/tree2", (4.0, 5.0), "a palm; pivot at the foot of the trunk"),
    ("Bush", "jungle/bush1", (2.4, 1.5), "a round bush standing on the ground"),
    ("BushFlowers", "jungle/bush2", (2.4, 1.5), "a bush with flowers"),
    ("Fern", "jungle/fern", (2.0, 1.56), "a fan of fern leaves"),
    ("Rock", "jungle/rock1", (2.0, 1.44), "a mossy boulder (decoration only; add a collider in the level to stand on it)"),
    ("RockSmall", "jungle/rock2", (1.4, 0.96), "a small mossy stone"),
    ("Flower", "jungle/flower1", (0.6, 0.8), "a pink flower"),
    ("FlowerYellow", "jungle/flower2", (0.6, 0.8), "a yellow flower"),
    ("Bellflower", "jungle/flower3", (0.6, 1.0), "purple bell flowers on an arching stem"),
    ("Mushroom", "jungle/mushroom1", (0.8, 0.8), "a red spotted mushroom"),
    ("Mushrooms", "jungle/mushroom2", (1.0, 0.8), "two orange mushrooms"),
    ("GrassTuft", "jungle/grass_tuft", (0.9, 0.5), "a tuft of grass blades"),
]
for name, sprite, size, comment in deco:
    save(name, {"components": [sr(sprite, size)]}, "Decoration: " + comment + ". Sorting layer Default draws behind the ground's grass edge.")

save("Vines", {"components": [sr("jungle/vines", (4.0, 2.5), (0.5, 1))]},
     "Decoration: lianas hanging from a ledge; pivot at the top edge. Strips of it tile side by side (4 units apart).")
save("Vine", {"components": [sr("jungle/vine", (0.6, 3.2), (0.5, 1))]},
     "Decoration: one hanging vine; pivot at the top. Copies 3.2 units apart continue it downwards.")
save("Sun", {"position": [0, 0, 1], "components": [sr("jungle/sun", (3, 3), (0.5, 0.5), "Background", 1)]},
     "The sun of the Jungle sky, drawn in front of the sky gradient.")
for i, w in ((1, 3.2), (2, 2.6), (3, 3.8)):
    save("Cloud" if i == 1 else "Cloud%d" % i,
         {"position": [0, 0, 0.95], "components": [sr("jungle/cloud%d" % i, (w, w * (150 if i != 2 else 128) / (320 if i == 1 else 256 if i == 2 else 384)), (0.5, 0.5), "Background", 2)]},
         "A cloud of the Jungle sky (Background layer, in front of the sky).")

# grass edge and dirt: one tile each; levels line them up along their ground
save("GroundTop", {"components": [sr("jungle/ground_top", (4.012, 1.25), (0.5, 0.7875), "Ground", 5)]},
     "Grass edge for the top of Jungle ground: the object's y is the walking surface (the grass line), tiles go 4 units apart (drawn 0.3% wider so no hairline shows).")
save("GroundFill", {"components": [sr("jungle/ground_fill", (3.01, 3.01), (0.5, 0.5), "Ground", 0)]},
     "Dirt texture for the inside of Jungle ground: 3x3 units, tiles seamlessly in both directions; place copies 3 units apart (drawn 0.3% larger so no hairline shows).")
save("StonePlatform", {"components": [sr("jungle/platform_stone", (3.5, 0.875), (0.5, 0.5), "Ground", 2)]},
     "Look of a mossy stone platform 3.5 x ~0.65 units (the slab; moss hangs 0.1 above). Add the collider in the level.")
save("Plank", {"components": [sr("jungle/plank", (3.5, 0.656), (0.5, 0.5), "Objects", 0)]},
     "Look of a wooden plank 3.5 units long.")
save("Bridge", {"components": [sr("jungle/bridge", (2.006, 1.25), (0.5, 0.5), "Objects", 0)]},
     "One segment of a rope bridge, 2 units; segments 2 units apart join.")

# a direction sign: post with a board and the arrow on it (the arrow turns by its own rotation)
save("SignArrow", {"components": [sr("jungle/sign_base", (1.6, 1.6), (0.5, 0), "Default", 0)],
                   "children": [{"name": "Arrow", "position": [0, 1.05],
                                 "components": [sr("jungle/sign_arrow", (1.05, 0.63), (0.5, 0.5), "Default", 1)]}]},
     "Jungle direction sign: sprites jungle/sign_base (jungleBase) and jungle/sign_arrow (jungleArrow, points right; rotate the Arrow child).")

def layer(name, sprite, size, y, z, sl, order, tiles=3):
    # tiles overlap by a hundredth of a unit (under a pixel) so no hairline shows between them
    kids = [{"name": "%s%d" % (name, i), "position": [size[0] * (i - tiles // 2), 0],
             "components": [sr(sprite, (size[0] + 0.01, size[1]), (0.5, 0.5), sl, order)]} for i in range(tiles)]
    return {"name": name, "position": [0, y, z], "children": kids}

bg = {"children": [
    {"name": "Sky", "position": [0, 1, 1], "components": [sr("jungle/sky", (80, 22), (0.5, 0.5), "Background", 0)]},
    {"name": "Sun", "prefab": "art/Sun", "position": [5.5, 3.4, 0.98]},
    {"name": "Clouds", "position": [0, 0, 0.95], "children": [
        {"name": "CloudA", "prefab": "art/Cloud", "position": [-6.5, 3.7]},
        {"name": "CloudB", "prefab": "art/Cloud2", "position": [1.0, 4.2]},
        {"name": "CloudC", "prefab": "art/Cloud3", "position": [9.5, 3.2]},
        {"name": "CloudD", "prefab": "art/Cloud2", "position": [-14, 3.0]}]},
    layer("Far", "jungle/bg_far", (24, 12), 0.6, 0.85, "BackgroundFar", 0),
    layer("Mid", "jungle/bg_mid", (24, 12), -0.4, 0.6, "BackgroundFar", 10),
    layer("Near", "jungle/bg_near", (24, 12), -2.0, 0.3, "BackgroundNear", 0),
]}
save("BackgroundJungle", bg,
     "Jungle scenery behind a level, around x = 0: sky, sun and clouds (Background), far hills and the mid tree line "
     "(BackgroundFar), near foliage (BackgroundNear). Each strip layer holds three 24-unit tiles that join seamlessly; "
     "the layers' z is a suggested parallax depth (1 = stays with the camera, 0 = moves with the level). "
     "Place it so that y = -3 is about the level's ground line; shift or scale the whole object to fit.")

# effects built from engine particles
def ps(**kw):
    c = {"type": "ParticleSystem"}
    c.update(kw)
    return c
save("FallingLeaves", {"components": [ps(duration=6, looping=True, rateOverTime=1.2, maxParticles=30,
        startLifetime=[5, 7], startSpeed=[0.2, 0.5], startSize=[0.25, 0.4], gravityModifier=0.02, drag=0.1,
        simulationSpace="World", shapeType="Circle", shapeRadius=6, colorOverLifetime=True, endColor="#FFFFFF00",
        sprite="jungle/leaf1", sortingLayerName="Foreground")]},
     "A few leaves drifting down over an area 12 units wide (place it above the view).")
save("Fireflies", {"components": [ps(duration=4, looping=True, rateOverTime=3, maxParticles=40,
        startLifetime=[2, 3.5], startSpeed=[0.1, 0.35], startSize=[0.12, 0.22], startColor="#FFF6A0",
        startColor2="#C8FF8A", simulationSpace="World", shapeType="Circle", shapeRadius=3, colorOverLifetime=True,
        endColor="#FFFFFF00", sprite="jungle/fx_spark", sortingLayerName="BackgroundNear", sortingOrder=5)]},
     "Glowing specks floating in the undergrowth.")
save("Fireworks", {"components": [ps(playOnAwake=False, looping=False, duration=1, rateOverTime=0,
        bursts=[{"time": 0, "count": 70}], maxParticles=200, startLifetime=[0.9, 1.5], startSpeed=[1.5, 4.5],
        startSize=[0.15, 0.3], startColor="#FFD84A", startColor2="#FF77AD", gravityModifier=0.15, drag=0.9,
        simulationSpace="World", shapeType="Circle", shapeRadius=0.05, colorOverLifetime=True, endColor="#FFFFFF00",
        endSizeMultiplier=0.4, sprite="jungle/fx_spark", sortingLayerName="FrontParticles")]},
     "One firework burst (Play() it): yellow to pink sparks.")
save("DustPuff", {"components": [ps(playOnAwake=True, looping=False, duration=0.3, rateOverTime=0,
        bursts=[{"time": 0, "count": 6}], maxParticles=12, startLifetime=[0.35, 0.55], startSpeed=[0.6, 1.4],
        startSize=[0.3, 0.5], gravityModifier=-0.02, drag=2.5, simulationSpace="World", shapeType="Cone", coneAngle=70,
        shapeRadius=0.1, colorOverLifetime=True, endColor="#FFFFFF00", endSizeMultiplier=1.6, sprite="jungle/dust",
        sortingLayerName="Particles")]},
     "A landing or rolling dust puff (plays once when enabled).")
for col, hexes in (("Red", ("#FF6A5A", "#FFB02E")), ("Blue", ("#5CC0FF", "#2F95EE"))):
    save("DeathSplat" + col, {"components": [sr("jungle/splat_" + col.lower(), (1.6, 1.25), (0.5, 0.5), "Particles", 0)],
         "children": [{"name": "Drops", "components": [ps(playOnAwake=True, looping=False, duration=0.3, rateOverTime=0,
            bursts=[{"time": 0, "count": 16}], maxParticles=24, startLifetime=[0.5, 0.9], startSpeed=[2, 5],
            startSize=[0.15, 0.3], startColor=hexes[0], startColor2=hexes[1], gravityModifier=0.8,
            simulationSpace="World", shapeType="Circle", shapeRadius=0.2, colorOverLifetime=True, endColor="#FFFFFF00",
            sprite="jungle/water_drop" if col == "Blue" else "jungle/fire_spark", sortingLayerName="Particles", sortingOrder=1)]}]},
         "The splat left where %s breaks, with drops flying out." % col)
save("LightRay", {"components": [sr("jungle/light_ray", (1.6, 6.4), (0.5, 1), "Foreground", 0, color="#FFFFFFA0")]},
     "A soft beam of light falling from its pivot (the top).")
print("ok")
