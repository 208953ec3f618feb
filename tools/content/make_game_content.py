#!/usr/bin/env python3
"""Writes the game's authored content under assets/: materials, animations, the ragdoll, cannon
and goal templates, the levels, the palettes and the game scene. Run from the repository root;
the output is committed, this script is how it was made."""
import json, math, os

A = "assets"
def write(path, doc):
    full = os.path.join(A, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(json.dumps(doc, indent=1) + "\n")

G = 9.81
# --- materials -------------------------------------------------------------------------------
for name, colour in {"Ragdoll": [1, 0.8, 0.3, 1], "Platform": [0.35, 0.75, 0.45, 1], "CannonBody": [0.2, 0.22, 0.28, 1],
                     "CannonBarrel": [0.3, 0.32, 0.4, 1], "Goal": [1, 0.85, 0.2, 1], "Confetti": [1, 0.3, 0.5, 1]}.items():
    write("Materials/Game/" + name, {"type": "Material", "m_color": colour, "m_lit": True})

# --- ragdoll -----------------------------------------------------------------------------------
BONES = [  # name, parent, local position, collider, mass, visual (primitive, scale, offset)
    ("Hips", None, [0, 0.95, 0], {"type": "BoxCollider", "m_size": [0.36, 0.22, 0.22]}, 4, ("BOX", [0.36, 0.22, 0.22], [0, 0, 0])),
    ("Spine", "Hips", [0, 0.3, 0], {"type": "BoxCollider", "m_size": [0.4, 0.42, 0.22], "m_center": [0, 0.05, 0]}, 4, ("BOX", [0.4, 0.42, 0.22], [0, 0.05, 0])),
    ("Head", "Spine", [0, 0.42, 0], {"type": "SphereCollider", "m_radius": 0.15}, 1.5, ("SPHERE", [0.3, 0.3, 0.3], [0, 0, 0])),
    ("UpperArmL", "Spine", [-0.27, 0.2, 0], {"type": "CapsuleCollider", "m_radius": 0.06, "m_height": 0.32, "m_center": [0, -0.16, 0]}, 0.6, ("CAPSULE", [0.12, 0.16, 0.12], [0, -0.16, 0])),
    ("LowerArmL", "UpperArmL", [0, -0.32, 0], {"type": "CapsuleCollider", "m_radius": 0.05, "m_height": 0.28, "m_center": [0, -0.14, 0]}, 0.5, ("CAPSULE", [0.1, 0.14, 0.1], [0, -0.14, 0])),
    ("UpperArmR", "Spine", [0.27, 0.2, 0], {"type": "CapsuleCollider", "m_radius": 0.06, "m_height": 0.32, "m_center": [0, -0.16, 0]}, 0.6, ("CAPSULE", [0.12, 0.16, 0.12], [0, -0.16, 0])),
    ("LowerArmR", "UpperArmR", [0, -0.32, 0], {"type": "CapsuleCollider", "m_radius": 0.05, "m_height": 0.28, "m_center": [0, -0.14, 0]}, 0.5, ("CAPSULE", [0.1, 0.14, 0.1], [0, -0.14, 0])),
    ("UpperLegL", "Hips", [-0.11, -0.1, 0], {"type": "CapsuleCollider", "m_radius": 0.08, "m_height": 0.45, "m_center": [0, -0.22, 0]}, 1, ("CAPSULE", [0.16, 0.225, 0.16], [0, -0.22, 0])),
    ("LowerLegL", "UpperLegL", [0, -0.45, 0], {"type": "CapsuleCollider", "m_radius": 0.07, "m_height": 0.42, "m_center": [0, -0.2, 0]}, 0.9, ("CAPSULE", [0.14, 0.21, 0.14], [0, -0.2, 0])),
    ("UpperLegR", "Hips", [0.11, -0.1, 0], {"type": "CapsuleCollider", "m_radius": 0.08, "m_height": 0.45, "m_center": [0, -0.22, 0]}, 1, ("CAPSULE", [0.16, 0.225, 0.16], [0, -0.22, 0])),
    ("LowerLegR", "UpperLegR", [0, -0.45, 0], {"type": "CapsuleCollider", "m_radius": 0.07, "m_height": 0.42, "m_center": [0, -0.2, 0]}, 0.9, ("CAPSULE", [0.14, 0.21, 0.14], [0, -0.2, 0])),
]
ROOT_MASS = 2
RAGDOLL_MASS = ROOT_MASS + sum(b[4] for b in BONES)
paths = {}
for name, parent, *_ in BONES:
    paths[name] = (paths[parent] + "/" if parent else "Ragdoll/") + name
def bone(b):
    name, parent, pos, collider, mass, (prim, scale, offset) = b
    joint = {"type": "ConfigurableJoint", "m_connectedBody": paths[parent] if parent else "Ragdoll",
             "m_xMotion": "LOCKED", "m_yMotion": "LOCKED", "m_zMotion": "LOCKED",
             "m_angularXMotion": "LIMITED" if parent else "FREE", "m_angularYMotion": "LIMITED" if parent else "FREE",
             "m_angularZMotion": "LIMITED" if parent else "FREE",
             "m_lowAngularXLimit": -50, "m_highAngularXLimit": 50, "m_angularYLimit": 30, "m_angularZLimit": 50}
    children = [c for c in BONES if c[1] == name]
    return {"name": name, "tag": "Player", "layer": "RagdollBones", "position": pos,
            "components": [collider, {"type": "RigidBody", "m_mass": mass, "m_angularDrag": 0.5}, joint],
            "children": [{"name": "Mesh", "layer": "RagdollBones", "position": offset, "scale": scale,
                          "components": [{"type": "MeshRenderer", "m_primitive": prim, "m_material": "Materials/Game/Ragdoll"}]}]
                        + [bone(c) for c in children]}
def walk_curve(sign):
    return [{"time": 0, "value": 25 * sign}, {"time": 0.4, "value": -25 * sign}, {"time": 0.8, "value": 25 * sign}]
write("Animations/Ragdoll/Walk", {"type": "AnimationClip", "m_length": 0.8, "m_loop": True, "m_curves": [
    {"path": "Hips/UpperLegL", "property": "localEulerAngles.x", "curve": walk_curve(1)},
    {"path": "Hips/UpperLegR", "property": "localEulerAngles.x", "curve": walk_curve(-1)},
    {"path": "Hips/Spine/UpperArmL", "property": "localEulerAngles.x", "curve": walk_curve(-0.8)},
    {"path": "Hips/Spine/UpperArmR", "property": "localEulerAngles.x", "curve": walk_curve(0.8)}]})
write("Animations/Ragdoll/Standing", {"type": "AnimationClip", "m_length": 0.1, "m_curves": [
    {"path": p, "property": "localEulerAngles.x", "curve": [{"time": 0, "value": 0}]}
    for p in ["Hips/UpperLegL", "Hips/UpperLegR", "Hips/Spine/UpperArmL", "Hips/Spine/UpperArmR"]]})
write("Animations/Ragdoll/RagdollController", {"type": "AnimationControllerAsset",
    "m_parameters": [{"name": "Walking", "defaultValue": False}],
    "m_states": [{"name": "Idle"}, {"name": "Walk", "clip": "Animations/Ragdoll/Walk"},
                 {"name": "Standing", "clip": "Animations/Ragdoll/Standing"}],
    "m_defaultState": "Idle",
    "m_transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "value": True}]},
                      {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "value": False}]}]})
write("Prefabs/Game/Ragdoll", {"objects": [{
    "name": "Ragdoll", "tag": "Player", "layer": "Ragdoll", "rotation": [0, 90, 0],
    "components": [
        {"type": "CapsuleCollider", "m_radius": 0.3, "m_height": 1.7, "m_center": [0, 0.85, 0]},
        {"type": "RigidBody", "m_mass": ROOT_MASS, "m_isKinematic": True},
        {"type": "AnimationController", "m_controller": "Animations/Ragdoll/RagdollController"},
        {"type": "Ragdoll", "m_animator": "Ragdoll", "m_hipsRigidBody": "Ragdoll/Hips", "m_hipsJoint": "Ragdoll/Hips",
         "m_ragdollParent": "Ragdoll/Hips"},
        {"type": "Recolour", "m_location": "MORPH_COLOR", "m_meshRenderers": ["Ragdoll/Hips/Mesh"]}],
    "children": [bone(BONES[0])]}]})

# --- cannon and goal ---------------------------------------------------------------------------
write("Animations/Cannon/Idle", {"type": "AnimationClip", "m_length": 0.1, "m_curves": [
    {"path": "Barrel", "property": "localPosition.y", "curve": [{"time": 0, "value": 0.35}]}]})
write("Animations/Cannon/BarrelFire", {"type": "AnimationClip", "m_length": 0.45, "m_curves": [
    {"path": "Barrel", "property": "localPosition.y", "curve": [{"time": 0, "value": 0.35}, {"time": 0.08, "value": 0.5},
                                                              {"time": 0.18, "value": 0.1}, {"time": 0.45, "value": 0.35}]},
    {"path": "Barrel", "property": "localScale.x", "curve": [{"time": 0, "value": 0.9}, {"time": 0.12, "value": 1.1},
                                                           {"time": 0.45, "value": 0.9}]}],
    "m_events": [{"time": 0.1, "operation": "OnCannonFired"}]})
write("Animations/Cannon/CannonController", {"type": "AnimationControllerAsset",
    "m_states": [{"name": "Idle", "clip": "Animations/Cannon/Idle"}, {"name": "BarrelFire", "clip": "Animations/Cannon/BarrelFire"}],
    "m_defaultState": "Idle",
    "m_transitions": [{"from": "BarrelFire", "to": "Idle", "hasExitTime": True, "exitTime": 1}]})
write("Prefabs/Game/Cannon", {"objects": [{
    "name": "Cannon", "layer": "Cannon",
    "components": [
        {"type": "BoxCollider", "m_isTrigger": True, "m_size": [1.6, 1.0, 3.0], "m_center": [0, 0.8, 0]},
        {"type": "RigidBody", "m_isKinematic": True},
        {"type": "AnimationController", "m_controller": "Animations/Cannon/CannonController"},
        {"type": "Cannon", "m_cannonBody": "Cannon", "m_cannonForce": 150, "m_cannonAnimator": "Cannon"}],
    "children": [
        {"name": "Base", "position": [0, -0.35, 0], "scale": [1.1, 0.5, 1.1],
         "components": [{"type": "MeshRenderer", "m_primitive": "SPHERE", "m_material": "Materials/Game/CannonBody"}]},
        {"name": "Barrel", "position": [0, 0.35, 0], "scale": [0.9, 0.6, 0.9],
         "components": [{"type": "MeshRenderer", "m_primitive": "CYLINDER", "m_material": "Materials/Game/CannonBarrel"}]}]}]})
confetti = [{"name": "Bit%d" % i, "position": [math.cos(i * 0.9) * (0.4 + 0.12 * i), 0.8 + 0.25 * (i % 4), 0],
             "rotation": [0, 0, i * 37], "scale": [0.18, 0.09, 0.05],
             "components": [{"type": "MeshRenderer", "m_primitive": "BOX", "m_material": "Materials/Game/Confetti"}]} for i in range(10)]
write("Prefabs/Game/Goal", {"objects": [{
    "name": "Goal", "layer": "Goal",
    "components": [{"type": "BoxCollider", "m_size": [2.2, 0.5, 3.0]},
                   {"type": "TargetZone", "m_winVfxObject": "Goal/Confetti"}],
    "children": [{"name": "Basket", "scale": [2.2, 0.5, 1.0],
                  "components": [{"type": "MeshRenderer", "m_primitive": "BOX", "m_material": "Materials/Game/Goal"}]},
                 {"name": "Confetti", "active": False, "children": confetti}]}]})
write("Prefabs/Game/PathSprite", {"objects": [{"name": "PathSprite", "position": [0, 0, 0.5],
    "components": [{"type": "SpriteRenderer", "m_drawMode": "TILED", "m_size": [0.12, 1], "m_color": [1, 1, 1, 0.5]}]}]})

# --- levels ------------------------------------------------------------------------------------
START = (-4.6, 8.0)   # start platform centre; the ragdoll walks off its right end at x = -3.1
FIRST = (0.85, 2.2)   # the first cannon, where the walk-off fall lands
def launch_force(src, dst, angle_deg):
    """The force that sends the ragdoll from a barrel at src, tilted angle_deg, through dst."""
    a = math.radians(angle_deg)
    ux, uy = -math.sin(a), math.cos(a)
    dx, dy = dst[0] - src[0], dst[1] - src[1]
    if abs(ux) < 1e-3:
        v = math.sqrt(2 * G * max(dy, 0.5)) * 1.05
    else:
        t = dx * uy / ux - dy
        v = math.sqrt(G * dx * dx / (2 * ux * ux * t))
    return round(v * RAGDOLL_MASS / 2.0, 1)
def aim(src, dst):
    """A tilt from which a lob reaches dst: the line to dst raised by a fixed share."""
    dx, dy = dst[0] - src[0], dst[1] - src[1]
    direct = math.degrees(math.atan2(-dx, max(dy, 0.1) + abs(dx) * 1.2))
    return round(direct, 1)
# Each level: cannons as (x, y, swing amplitude, swing speed, path), goal position.
# A path is (kind, [(x, y), ...], speed, only while held).
LEVELS = [
    ([(FIRST[0], FIRST[1], 10, 0.8, None)], (3.5, 4.0)),
    ([(FIRST[0], FIRST[1], 14, 1.0, None)], (4.0, 7.0)),
    ([(FIRST[0], FIRST[1], 12, 1.0, None), (4.5, 3.5, 14, 1.1, None)], (-4.5, 1.5)),
    ([(FIRST[0], FIRST[1], 16, 1.2, None), (3.8, -2.0, 16, 1.2, None)], (-3.5, 2.0)),
    ([(FIRST[0], FIRST[1], 18, 1.4, None), (4.5, 4.5, 18, 1.4, None)], (-3.0, -3.0)),
    ([(FIRST[0], FIRST[1], 14, 1.3, None), (3.8, -1.0, 20, 1.6, None), (-3.0, -5.0, 16, 1.5, None)], (3.5, -8.0)),
    ([(FIRST[0], FIRST[1], 14, 1.0, None), (4.5, 5.0, 720, 0.25, None)], (-4.0, -2.0)),
    ([(FIRST[0], FIRST[1], 16, 1.5, None), (3.0, 0.0, 0, 0, ("closed", [(1.8, -0.5), (4.5, -0.5), (4.5, 1.5), (1.8, 1.5)], 1.2, False))], (-3.5, 6.0)),
    ([(FIRST[0], FIRST[1], 18, 1.6, None), (3.2, -1.0, 12, 1.2, ("open", [(2.0, -1.0), (5.0, -1.0)], 1.0, False)), (-3.0, -5.5, 20, 1.7, None)], (4.0, -9.0)),
    ([(FIRST[0], FIRST[1], 720, 0.3, None), (3.5, 1.0, 18, 1.7, None), (-2.5, -4.5, 720, 0.3, None)], (4.0, -8.5)),
    ([(FIRST[0], FIRST[1], 16, 1.6, None), (4.6, 3.5, 14, 1.4, ("open", [(4.6, 3.5), (4.6, 7.5)], 1.2, True))], (-4.0, 2.5)),
    ([(FIRST[0], FIRST[1], 20, 1.8, None), (4.2, -2.5, 20, 1.8, None), (-3.5, -4.0, 18, 1.8, ("closed", [(-4.5, -5.0), (-2.0, -5.0), (-3.2, -2.8)], 1.5, False))], (3.0, -10.0)),
    ([(FIRST[0], FIRST[1], 720, 0.35, None), (4.0, 2.0, 22, 2.0, None), (-0.5, -3.5, 720, 0.35, None), (4.5, -7.0, 18, 1.8, None)], (-4.0, -9.5)),
    ([(FIRST[0], FIRST[1], 22, 2.0, None), (4.5, 0.0, 0, 0, ("open", [(4.5, -2.0), (4.5, 3.0)], 1.5, True)), (-4.0, -3.0, 22, 2.0, None), (3.0, -7.5, 720, 0.4, None)], (-3.5, -10.5)),
    ([(FIRST[0], FIRST[1], 24, 2.2, None), (4.6, 1.0, 24, 2.2, ("closed", [(3.6, 0.0), (5.6, 0.0), (5.6, 2.0), (3.6, 2.0)], 1.8, True)), (-4.2, -2.0, 720, 0.45, None), (2.0, -6.0, 24, 2.2, ("open", [(0.5, -6.0), (4.0, -6.0)], 1.5, False))], (-4.0, -11.0)),
]
def level(n, cannons, goal):
    name = "Level%02d" % n
    children = [{"name": "StartPlatform", "layer": "StandingPlatforms", "position": [START[0], START[1], 0], "scale": [3.0, 0.5, 2.0],
                 "components": [{"type": "MeshRenderer", "m_primitive": "BOX", "m_material": "Materials/Game/Platform"},
                                {"type": "BoxCollider"},
                                {"type": "Recolour", "m_location": "STARTING_PLATFORM_COLOR", "m_meshRenderers": [name + "/StartPlatform"]}]}]
    targets = [(c[0], c[1]) for c in cannons[1:]] + [(goal[0], goal[1] + 0.6)]
    for i, (x, y, amp, speed, path) in enumerate(cannons):
        angle = aim((x, y), targets[i])
        if i == 0:  # the walk-off fall drops in from above: keep the first barrel's mouth up
            angle = max(-10.0, min(10.0, angle))
        force = launch_force((x, y), targets[i], angle)
        cannon = {"name": "Cannon%d" % (i + 1), "template": "Prefabs/Game/Cannon", "position": [x, y, 0], "rotation": [0, 0, angle],
                  "overrides": [{"type": "Cannon", "m_cannonForce": force, "m_cannonMoveAngle": amp, "m_cameraRotationSpeed": speed}]}
        children.append(cannon)
        if path:
            kind, points, pspeed, held = path
            children.append({"name": "Path%d" % (i + 1), "components": [{"type": "ObjectPath", "m_speed": pspeed,
                "m_updateOnlyWhenHasRagdoll": held, "m_onceRagdollEnteredKeepMoving": False,
                "m_object": name + "/Cannon%d" % (i + 1), "m_pointsContainer": name + "/Path%d/Points" % (i + 1),
                "m_closed": kind == "closed", "m_pathModel": name + "/Path%d/Model" % (i + 1)}],
                "children": [{"name": "Points", "children": [{"name": "P%d" % k, "position": [px, py, 0]} for k, (px, py) in enumerate(points)]},
                             {"name": "Model", "template": "Prefabs/Game/PathSprite", "active": False}]})
    children.append({"name": "Goal", "template": "Prefabs/Game/Goal", "position": [goal[0], goal[1], 0]})
    write("Levels/" + name, {"objects": [{"name": name,
        "components": [{"type": "Level", "m_startPlatform": name + "/StartPlatform", "m_ragdollTemplate": "Prefabs/Game/Ragdoll"}],
        "children": children}]})
for n, (cannons, goal) in enumerate(LEVELS, 1):
    level(n, cannons, goal)

# --- palettes ----------------------------------------------------------------------------------
PALETTES = [  # background, ragdoll, gradient top, gradient bottom, start platform
    ([0.16, 0.20, 0.33], [1.00, 0.78, 0.30], [0.33, 0.45, 0.75], [0.12, 0.14, 0.26], [0.40, 0.80, 0.55]),
    ([0.95, 0.55, 0.45], [0.20, 0.30, 0.55], [1.00, 0.78, 0.55], [0.85, 0.40, 0.45], [0.95, 0.95, 0.85]),
    ([0.12, 0.35, 0.35], [1.00, 0.45, 0.35], [0.30, 0.70, 0.65], [0.08, 0.22, 0.28], [0.95, 0.85, 0.40]),
    ([0.30, 0.18, 0.40], [0.40, 0.95, 0.75], [0.65, 0.40, 0.80], [0.20, 0.10, 0.30], [1.00, 0.60, 0.30]),
    ([0.85, 0.88, 0.92], [0.90, 0.25, 0.30], [0.98, 0.98, 1.00], [0.65, 0.72, 0.85], [0.30, 0.35, 0.45]),
    ([0.18, 0.28, 0.15], [0.98, 0.85, 0.30], [0.55, 0.75, 0.40], [0.12, 0.20, 0.10], [0.85, 0.50, 0.30]),
]
for i, (bg, rag, top, bottom, platform) in enumerate(PALETTES):
    write("Palettes/Palette%d" % (i + 1), {"type": "ProjectPalette", "solidBackgroundColor": bg + [1], "ragdollColor": rag + [1],
          "gradientTopColor": top + [1], "gradientBottomColor": bottom + [1], "startingPlatformColor": platform + [1]})

# --- the game scene ----------------------------------------------------------------------------
# The canvas comes first: the game manager places the start screen on it as soon as it is created.
write("Scenes/Game", {"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "m_referenceResolution": [1080, 1920], "m_matchWidthOrHeight": 0.5}]},
    {"name": "GameManagers", "components": [
        {"type": "LevelManager", "m_levels": ["Levels/Level%02d" % n for n in range(1, len(LEVELS) + 1)], "m_levelRepeatBuffer": 5},
        {"type": "ProjectPaletteManager", "m_palettes": ["Palettes/Palette%d" % (i + 1) for i in range(len(PALETTES))]},
        {"type": "GameManager", "m_canvas": "Canvas"}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [
        {"type": "Camera", "m_projection": "ORTHOGRAPHIC", "m_orthographicSize": 12.5, "m_backgroundColor": [0.16, 0.2, 0.33, 1]},
        {"type": "Recolour", "m_location": "BACKGROUND_COLOR", "m_camera": ["Main Camera"]}]},
    {"name": "Background", "components": [{"type": "BackgroundGradient", "m_topColor": [0.33, 0.45, 0.75, 1], "m_bottomColor": [0.12, 0.14, 0.26, 1]}]},
    {"name": "Light", "rotation": [50, -30, 0], "components": [{"type": "Light", "m_intensity": 1.0}]},
    {"name": "PlayerController", "components": [{"type": "PlayerController"}]}]})
print("ragdoll mass", RAGDOLL_MASS)
