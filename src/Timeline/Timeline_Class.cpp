// The moments of one timeline and their searches.
#include "Timeline/Timeline_Class.h"

#include <algorithm>

#include "Code/Code_UnitNames.h"
#include "Object/Event_Main.h"
#include "Object/Instance_World.h"

namespace {

// How many moment runs are open, one inside the other. Above 0, a moment's event may still be
// executing, so Retire parks the events it takes out in s_retired; back at 0 they are deleted.
int32_t s_runDepth = 0;
std::vector<std::unique_ptr<CEvent>> s_retired;

}  // namespace

void TimeLine_BeginMomentRun()
{
    ++s_runDepth;
}

void TimeLine_EndMomentRun()
{
    // The depth test comes first, so an end without a begin leaves the depth at 0. With two nested
    // runs the inner end takes it from 2 to 1 and deletes nothing; the outer end reaches 0 and
    // empties the list.
    if (s_runDepth > 0 && --s_runDepth == 0)
        s_retired.clear();
}

// Takes the event out of the moment but leaves its step and script alone. After the move the
// pointer is already null, so the reset deletes an event only when no run is open.
void CTimeLine::Retire(Moment& moment)
{
    if (moment.event != nullptr && s_runDepth > 0)
        s_retired.push_back(std::move(moment.event));
    moment.event.reset();
}

CTimeLine::CTimeLine() = default;

CTimeLine::~CTimeLine()
{
    // Goes through Clear rather than leaving the vector to delete the events, since a moment's
    // code may delete the timeline it runs from.
    Clear();
}

bool CTimeLine::Load(std::vector<LoadedMoment> moments, int32_t* repeatedStep)
{
    Clear();
    m_moments.reserve(moments.size());
    for (LoadedMoment& moment : moments)
        m_moments.push_back(Moment{moment.step, std::move(moment.event), -1});
    // The binary searches below rely on this order. It also puts equal steps side by side, where
    // adjacent_find sees them: 30, 10, 30 becomes 10, 30, 30 and step 30 is reported.
    std::stable_sort(m_moments.begin(), m_moments.end(),
                     [](const Moment& a, const Moment& b) { return a.step < b.step; });
    const auto repeated = std::adjacent_find(m_moments.begin(), m_moments.end(),
                                             [](const Moment& a, const Moment& b) { return a.step == b.step; });
    if (repeated == m_moments.end())
        return true;
    // Read before Clear, which invalidates the iterator.
    if (repeatedStep != nullptr)
        *repeatedStep = repeated->step;
    Clear();
    return false;
}

void CTimeLine::Clear()
{
    for (Moment& moment : m_moments)
        Retire(moment);
    m_moments.clear();
}

int32_t CTimeLine::GetMomentTime(int32_t i) const
{
    return i >= 0 && i < GetMomentCount() ? m_moments[static_cast<size_t>(i)].step : 0;
}

TimeLineAction CTimeLine::GetMomentEvent(int32_t i) const
{
    if (i < 0 || i >= GetMomentCount())
        return {};
    // The event pointer is borrowed: it lasts while the moment keeps its event or, once retired,
    // until the outermost run ends.
    const Moment& moment = m_moments[static_cast<size_t>(i)];
    return {moment.event.get(), moment.script};
}

int32_t CTimeLine::FirstMomentAtOrAfter(double position) const
{
    // Written as "not >=" so that a position that compares with nothing (NaN) is past every step.
    const auto at = std::partition_point(m_moments.begin(), m_moments.end(), [position](const Moment& m) {
        // With steps 0, 10, 20, position 10 gives index 1 and position 10.5 gives 2; 20.5 gives 3,
        // the count.
        return !(static_cast<double>(m.step) >= position);
    });
    return static_cast<int32_t>(at - m_moments.begin());
}

int32_t CTimeLine::LastMomentAtOrBefore(double position) const
{
    // Finds the first step past the position and goes back one. With steps 0, 10, 20, position 10
    // gives 2 - 1 = 1, and -1 gives 0 - 1 = -1.
    const auto after = std::partition_point(m_moments.begin(), m_moments.end(), [position](const Moment& m) {
        return static_cast<double>(m.step) <= position;
    });
    return static_cast<int32_t>(after - m_moments.begin()) - 1;
}

int32_t CTimeLine::FindMoment(int32_t step) const
{
    const auto at = std::lower_bound(m_moments.begin(), m_moments.end(), step,
                                     [](const Moment& m, int32_t s) { return m.step < s; });
    return at != m_moments.end() && at->step == step ? static_cast<int32_t>(at - m_moments.begin()) : -1;
}

void CTimeLine::InsertMomentScript(int32_t step, int32_t script)
{
    const auto at = std::lower_bound(m_moments.begin(), m_moments.end(), step,
                                     [](const Moment& m, int32_t s) { return m.step < s; });
    if (at != m_moments.end() && at->step == step)
        return;
    // `at` is the first greater step, or the end, so the order holds: 20 put into 10, 30 goes
    // before 30.
    m_moments.insert(at, Moment{step, nullptr, script});
}

void CTimeLine::SetMomentScript(int32_t step, int32_t script)
{
    const int32_t i = FindMoment(step);
    if (i < 0)
        return;
    Moment& moment = m_moments[static_cast<size_t>(i)];
    // A moment that still had its event would run that instead of the script, as the event is
    // preferred when a moment is performed.
    Retire(moment);
    moment.script = script;
}

void CTimeLine::AddMomentScript(int32_t step, int32_t script)
{
    if (FindMoment(step) >= 0)
        SetMomentScript(step, script);
    else
        InsertMomentScript(step, script);
}

void CTimeLine::ClearMoment(int32_t step)
{
    const int32_t i = FindMoment(step);
    if (i < 0)
        return;
    // Must come before the erase, which would delete the event at once even while its own code is
    // running.
    Retire(m_moments[static_cast<size_t>(i)]);
    m_moments.erase(m_moments.begin() + i);
}

bool CTimeLine::CompileMoments(const char* name)
{
    // Sets the type and number but neither the object nor the old state; TimeLine_Prepare sets the
    // object and restores everything afterwards.
    g_CurrentEvent.type = EVENT_TYPE_TIMELINE;
    for (const Moment& moment : m_moments) {
        g_CurrentEvent.number = moment.step;
        if (moment.event != nullptr &&
            !moment.event->Compile(Code_TimelineUnitName(name != nullptr ? name : "", moment.step)))
            return false;
    }
    return true;
}
