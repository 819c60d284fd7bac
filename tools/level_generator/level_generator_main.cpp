// level_generator --seed N [difficulty options] --out FILE
// Writes one screw level the solver can win; prints what it made. See make_levels.sh for the
// settings of the shipped levels.
#include <algorithm>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/level_generator/level_generator.hpp"
#include "tools/level_generator/level_writer.hpp"

// Turns command-line options into generator parameters, runs the generator once and writes the
// resulting level as JSON to a file or standard output. Options bind straight to the fields of one
// parameter struct, so an option left out keeps that struct's default. Layers and the spare-hole
// range are forced into bounds after parsing and before the generator copies them. The exit status
// is 1 when no level is found or the file test fails, and no JSON is printed in either case.
int main(int argc, char** argv) {
    glasspin::GeneratorParams p;
    std::string out;
    CLI::App app{"Makes a screw level from a seed and difficulty settings."};
    app.add_option("--seed", p.seed, "random seed")->required();
    app.add_option("--screws", p.screws, "number of screws");
    app.add_option("--colors", p.colors, "number of colours (1..10)");
    app.add_option("--layers", p.layers, "number of plate layers (1..10)");
    app.add_option("--plates", p.plates, "number of plates");
    app.add_option("--hearts", p.hearts, "heart screws (one box each)");
    app.add_option("--bombs", p.bombs, "bomb screws");
    app.add_option("--bomb-slack", p.bombSlack, "moves a bomb leaves beyond the found solution");
    app.add_option("--ice", p.ice, "iced screws");
    app.add_option("--doors", p.doors, "screws behind doors");
    app.add_option("--chains", p.chains, "chain roots (three chained screws each)");
    app.add_option("--keys", p.keys, "key and lock pairs");
    app.add_option("--ropes", p.ropes, "tied pairs");
    app.add_option("--box-holes", p.boxHoles, "holes of the usual box (2..4)");
    app.add_option("--box-mix", p.boxMix, "share of box pairs made 2 + 4 holes (0..1)");
    app.add_option("--min-need", p.minNeed, "spare holes the level must need at least (1..5)");
    app.add_option("--max-need", p.maxNeed, "spare holes the level may need at most (1..5)");
    app.add_option("--shuffle", p.shuffle, "how far the box queue strays from a removal order");
    app.add_option("--overlap", p.overlap, "0 spreads plates out, 1 crowds them to the middle");
    app.add_option("--attempts", p.attempts, "layouts to try");
    app.add_option("--out", out, "level file to write (default: print it)");
    // Returns from main on a parse error, a missing seed or a help request, so nothing below runs
    // with half-read options.
    CLI11_PARSE(app, argc, argv);
    p.layers = std::clamp(p.layers, 1, 10);
    p.minNeed = std::clamp(p.minNeed, 1, 5);
    // Needs the clamped minimum as its lower bound, since std::clamp is undefined when the bounds
    // cross: a minimum of 9 and a maximum of 3 both end as 5.
    p.maxNeed = std::clamp(p.maxNeed, p.minNeed, 5);

    const auto made = glasspin::LevelGenerator(p).Generate();
    if (!made) {
        std::cerr << "no level met the settings within " << p.attempts << " layouts\n";
        return 1;
    }
    const std::string json = glasspin::LevelToJson(made->level);
    if (out.empty()) {
        std::cout << json;
    } else {
        // Binary mode keeps line endings as the writer made them on every platform.
        std::ofstream file(out, std::ios::binary);
        file << json;
        // A failed open also lands here, because inserting into a failed stream does nothing and
        // leaves it failed.
        if (!file) {
            std::cerr << "cannot write " << out << "\n";
            return 1;
        }
    }
    // The summary goes to standard error so that a level printed to standard output can be piped
    // as pure JSON.
    std::cerr << "seed " << p.seed << ": " << made->level.plates.size() << " plates, " << made->level.boxes.size()
              << " boxes, needs " << made->need << " spare holes, " << made->nodes << " states, layout "
              << made->attempts << "\n";
    return 0;
}
