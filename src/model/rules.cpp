/*
 * Plays the three phases of a turn a die at a time, and tells whether a field can still change at
 * all. Each phase copies Field into NextField, decides from Field alone, writes its deaths or
 * births to NextField and copies that back, so no cell sees another's outcome within the phase.
 * The order of the loops and conditions fixes which draw decides what.
 */
#include "model/rules.h"

#include "model/model.h"

namespace ormic::rules {

namespace {

bool Held(const Model &m, int cell) { return cell >= 0 && m.Field[cell] != EmptyCell; }

} // namespace

bool Frozen(const Model &m)
{
    for (int x = 0; x < FieldSize; ++x)
        for (int y = 0; y < FieldSize; ++y) {
            const std::uint8_t v = m.Cell(x, y);
            if (v == EmptyCell)
                continue;
            const TVirus &own = m.Viruses[v];
            int occupied = 0;
            int empty = 0;
            for (int d = 1; d <= 8; ++d) {
                const int n = NeighbourOf(x, y, d);
                if (n < 0)
                    continue;
                const std::uint8_t other = m.Field[n];
                if (other == EmptyCell) {
                    ++empty;
                    continue;
                }
                ++occupied;
                // Toxicity 0 still hits on r1 = 0, so only a target vitality of 99 or more rules a
                // kill out.
                if (other != v && AttackKills(own.Toxic, m.Viruses[other].Vitality) > 0)
                    return false;
            }
            // Even a lone cell can die: at vitality 3 with no neighbours, one first score of the
            // five, 4, exceeds it.
            if (CrowdingDeaths[occupied][own.Vitality] > 0)
                return false;
            if (empty > 0 && BreedCounts[own.Speed] > 0)
                return false;
        }
    return true;
}

void PlainPoison(Model &m)
{
    m.CopyFieldToNext();
    for (int x = 0; x < FieldSize; ++x)
        for (int y = 0; y < FieldSize; ++y) {
            const std::uint8_t attacker = m.Cell(x, y);
            if (attacker == EmptyCell)
                continue;
            for (int d = 1; d <= 8; ++d) {
                const int target = NeighbourOf(x, y, d);
                // Testing Field, not NextField, means a target already killed in this phase is
                // attacked again and its dice are still rolled.
                if (!Held(m, target) || m.Field[target] == attacker)
                    continue;
                if (Attack(m.Rng, m.Viruses[attacker].Toxic, m.Viruses[m.Field[target]].Vitality))
                    m.NextField[target] = EmptyCell;
            }
        }
    m.CopyNextToField();
}

void PlainCrowding(Model &m)
{
    m.CopyFieldToNext();
    DirectionBag bag;
    for (int x = 0; x < FieldSize; ++x)
        for (int y = 0; y < FieldSize; ++y) {
            const std::uint8_t v = m.Cell(x, y);
            if (v == EmptyCell)
                continue;
            const int vitality = m.Viruses[v].Vitality;
            int score = m.Random(CrowdingFirstDie);
            bool dies = DiesOfCrowding(vitality, score);
            bag.Fill();
            // A cell killed by its first score must not touch the bag, since even that Take would
            // use up a draw. Directions without a virus cost their bag draw but add no score.
            for (int d = dies ? -1 : bag.Take(m.Rng); d != -1; d = bag.Take(m.Rng)) {
                if (!Held(m, NeighbourOf(x, y, d)))
                    continue;
                score += m.Random(CrowdingNeighbourDie);
                dies = DiesOfCrowding(vitality, score);
                if (dies)
                    break;
            }
            if (dies)
                m.NextField[CellIndex(x, y)] = EmptyCell;
        }
    m.CopyNextToField();
}

void PlainBreeding(Model &m)
{
    m.CopyFieldToNext();
    DirectionBag bag;
    for (int x = 0; x < FieldSize; ++x)
        for (int y = 0; y < FieldSize; ++y) {
            const std::uint8_t v = m.Cell(x, y);
            if (v == EmptyCell || !Breeds(m.Viruses[v].Speed, m.Random(BreedingDie)))
                continue;
            bag.Fill();
            for (int d = bag.Take(m.Rng); d != -1; d = bag.Take(m.Rng)) {
                const int child = NeighbourOf(x, y, d);
                // A child placed earlier in this phase does not show in Field, so its cell still
                // counts as empty and is overwritten here.
                if (child >= 0 && m.Field[child] == EmptyCell) {
                    m.NextField[child] = v;
                    break;
                }
            }
        }
    m.CopyNextToField();
}

} // namespace ormic::rules
