/*
 * Moves an object along waypoints with a routine that steps once a frame. OnFirstFrame checks the
 * setup first, and that check also copies the waypoint positions which DrawPath and PathUpdate
 * read from then on. The motion is held in the current segment, the time spent on it and the
 * direction. Reverse may change the last two between steps of the routine, which picks the new
 * values up when it resumes.
 */
#include "game/ObjectPath.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/Cannon.h"
#include "game/detail/Rotation.h"

void ObjectPath::Describe(engine::TypeBuilder<ObjectPath>& t) {
    t.Field("m_speed", &ObjectPath::m_speed)
        .Field("m_updateOnlyWhenHasRagdoll", &ObjectPath::m_updateOnlyWhenHasRagdoll)
        .Field("m_onceRagdollEnteredKeepMoving", &ObjectPath::m_onceRagdollEnteredKeepMoving)
        .Field("m_object", &ObjectPath::m_object)
        .Field("m_pointsContainer", &ObjectPath::m_pointsContainer)
        .Field("m_pathIndex", &ObjectPath::m_pathIndex)
        .Field("m_closed", &ObjectPath::m_closed)
        .Field("m_reverse", &ObjectPath::m_reverse)
        .Field("m_pathModel", &ObjectPath::m_pathModel)
        .Operation("Reverse", &ObjectPath::Reverse);
}

void ObjectPath::OnFirstFrame() {
    // Has to come before CheckLimits, which refuses a negative speed but lets 0 through:
    // PathUpdate divides by the speed.
    if (m_speed == 0.f) m_speed = 1.f;
    if (!CheckLimits()) return;
    m_nPoints = m_pointsContainer->GetTransform().GetChildCount();
    // CheckLimits has ruled out a negative index and a count of 0, so this wraps into range: 7
    // with 5 waypoints gives 2.
    m_pathIndex %= m_nPoints;
    DrawPath();
    m_cannon = engine::MakeRef(m_object->GetComponentInChildren<Cannon>());
    m_object->GetTransform().SetPosition(m_positions[m_pathIndex]);
    StartRoutine(PathUpdate());
}

// Without these limits the movement routine would never wait for a frame.
bool ObjectPath::CheckLimits() {
    auto refuse = [this](const std::string& why) {
        engine::Log::Error("ObjectPath: " + why + "; the path stays still", &GetObject());
        return false;
    };
    if (!m_object) return refuse("m_object is not set");
    if (!m_pointsContainer) return refuse("m_pointsContainer is not set");
    if (m_speed < 0.f) return refuse("m_speed is " + std::to_string(m_speed) + " but must be above 0");
    if (m_pathIndex < 0) return refuse("m_pathIndex is " + std::to_string(m_pathIndex) + " but must be at least 0");
    engine::Transform& container = m_pointsContainer->GetTransform();
    const int count = container.GetChildCount();
    if (count < 2) return refuse("m_pointsContainer has " + std::to_string(count) + " waypoints but needs at least 2");
    m_positions.clear();
    for (int i = 0; i < count; ++i) m_positions.push_back(container.GetChild(i)->GetPosition());
    bool anyLength = false;
    // One segment with length is enough, since PathUpdate passes a zero-length one without
    // waiting. The closing segment needs no test: if all neighbours coincide, so do the last and
    // first points.
    for (int i = 0; i + 1 < count; ++i) anyLength |= m_positions[i] != m_positions[i + 1];
    if (!anyLength) return refuse("every segment of m_pointsContainer has zero length");
    return true;
}

void ObjectPath::DrawPath() {
    engine::SpriteRenderer* model = m_pathModel.Get();
    if (!model) return;
    const float width = model->GetDrawnSize().x;
    for (std::int32_t i = 0; i < m_nPoints; ++i) {
        // Piece i joins waypoint i to the one before it, so 0 is the closing piece: four waypoints
        // give three pieces when open, four when closed.
        if (i == 0 && !m_closed) continue;
        const std::int32_t j = i == 0 ? m_nPoints - 1 : i - 1;
        const engine::Vec3 v = m_positions[j] - m_positions[i];
        engine::SceneObject* copy = GetWorld()->Instantiate(model->GetObject(), &GetObject());
        copy->GetTransform().SetPosition((m_positions[i] + m_positions[j]) * 0.5f);
        if (auto* sprite = copy->GetComponent<engine::SpriteRenderer>()) sprite->m_size = {width, glm::length(v)};
        // A zero vector gives no direction to turn the piece to.
        if (glm::length(v) > 0.f) GameDetail::SetUp(copy->GetTransform(), v);
        copy->SetActive(true);
    }
    // The model is only the pattern of a segment: left visible it would stand at the path's
    // origin as a stray piece. A model that is a template asset has no world and is left alone.
    if (model->GetObject().GetWorld()) model->GetObject().SetActive(false);
}

// The remainder keeps the sign of the index: with 4 waypoints, -1 stays -1 and is lifted to 3,
// while 4 becomes 0.
std::int32_t ObjectPath::Clamp(std::int32_t index) const {
    const std::int32_t r = index % m_nPoints;
    return r < 0 ? r + m_nPoints : r;
}

bool ObjectPath::IsObjectCannonAndIsItFull() const {
    const Cannon* cannon = m_cannon.Get();
    return cannon && cannon->IsFull();
}

// Mirrors the elapsed time so that the position does not jump. On a 4 s segment, 1 s forward is a
// quarter of the way; afterwards the timer reads 3 s and 1 - 3/4 is the same quarter.
void ObjectPath::Reverse() {
    m_timer = m_time - m_timer;
    m_reverse = !m_reverse;
}

engine::Routine ObjectPath::PathUpdate() {
    m_time = m_speed;
    m_timer = 0.f;
    for (;;) {
        const engine::Vec3 from = m_positions[Clamp(m_pathIndex)];
        const engine::Vec3 to = m_positions[Clamp(m_pathIndex + 1)];
        // Fixed for the whole segment: 6 units at speed 2 take 3 s, and a speed changed midway
        // counts from the next segment.
        m_time = glm::distance(from, to) / m_speed;
        while (m_timer < m_time) {
            // m_ragdollEntered is set by the first permitted step, not by the cannon. While
            // movement is not permitted the timer stands still, so the object later resumes from
            // the same place.
            const bool allowed = !m_updateOnlyWhenHasRagdoll || IsObjectCannonAndIsItFull() ||
                                 (m_ragdollEntered && m_onceRagdollEnteredKeepMoving);
            if (allowed) {
                m_timer += engine::Time::DeltaTime();
                m_ragdollEntered = true;
                const float f = m_timer / m_time;
                // The last step usually overshoots, say f = 1.04; the clamp holds the object on
                // the waypoint until the next frame.
                const float along = glm::clamp(m_reverse ? 1.f - f : f, 0.f, 1.f);
                if (engine::SceneObject* moved = m_object.Get()) moved->GetTransform().SetPosition(glm::mix(from, to, along));
            }
            co_await engine::NextFrame();
        }
        // The time beyond the segment's end carries into the next one, in the same frame.
        m_timer -= m_time;
        if (m_closed) {
            m_pathIndex = Clamp(m_reverse ? m_pathIndex - 1 : m_pathIndex + 1);
        } else if (m_reverse) {
            if (m_pathIndex == 0)
                m_reverse = false;
            else
                --m_pathIndex;
        } else {
            // With 4 waypoints the last segment is 2. The index stays put when the direction
            // flips, so the same segment is walked back: 0, 1, 2, 2, 1, 0, 0, 1.
            if (m_pathIndex == m_nPoints - 2)
                m_reverse = true;
            else
                ++m_pathIndex;
        }
    }
}
