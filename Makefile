# Front door: `make play` builds and runs veldora, `make demo` packs and runs the runner's demo game,
# `make test` builds and runs every test.
.PHONY: play demo test deps release testbuild docs tsan fuzzbuild fuzz fuzz-smoke fuzzquick clean

HEADLESS_ENV = SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# The leak checker does not follow __tls_get_addr: on this glibc its record of a library's dynamic
# thread-local block can hold a wrong range, and its scan at exit then crashes (it only ever added
# roots, so no leak is hidden).
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
          LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

deps:
	@scripts/install-deps

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCX_BUILD_TESTS=OFF
	cmake --build build/release

# veldora, with its data file inside it.
play: release
	-build/release/veldora

# The demo game folder, packed into a data file and run by the runner.
demo: release
	build/release/packgame examples/demo -o build/release/demo.win
	-build/release/runner -game build/release/demo.win

testbuild: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCX_SANITIZE=ON
	cmake --build build/test

# The suite runs as shards of the test binary (see tests/CMakeLists.txt), then every fuzz target
# runs briefly (fuzzquick), so a fuzz build that breaks fails too; the times of the builds and of
# the tests are printed at the end, also when a test fails, and then the failures of the tests, so
# that the end of the output says what failed.
test:
	@start=$$(date +%s); \
	$(MAKE) --no-print-directory testbuild fuzzbuild || exit 1; \
	built=$$(date +%s); \
	(cd build/test && $(HEADLESS_ENV) $(SAN_ENV) ctest --output-on-failure -j $$(nproc)); status=$$?; \
	$(MAKE) --no-print-directory fuzzquick || status=1; \
	done=$$(date +%s); \
	echo "make test: build $$((built - start)) s, tests $$((done - built)) s"; \
	[ $$status -eq 0 ] || scripts/test-failures build/test/Testing/Temporary/LastTest.log; \
	exit $$status

# Regenerates the builtin reference, docs/builtins.md and a page a family in docs/builtins/, from
# the registration tables and the documentation rows in src/Function/Docs/ (make test checks that
# the committed files match them).
docs: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCX_SANITIZE=ON
	cmake --build build/test --target builtinref
	rm -rf docs/builtins
	build/test/builtinref -o docs/builtins.md --rows src/Function/Docs --pages docs/builtins --complete

# The sound, store, helper, shader translator and stop tests under ThreadSanitizer, in a build of
# their own; not part of `make test`: the streaming threads and the store's reader thread in process,
# games that stream music (a restart and an end among them) or talk to a store run by a runner of
# the same build, helpers and translators of that build (each program started with each helper
# word among them), requests to stop made on other threads, runners and packgame that a stop request
# ends (also while their translator works), and runners and packgame that die while it works.
# The other wave-writer runs are left out: their measurements need a runner that keeps time, which
# it does not under ThreadSanitizer; so is the stop of a long builtin: the sanitizer holds a signal's
# handler back until the thread calls into a library, which move_contact_all's loop never does. A
# data race fails the run; races that uninstrumented libraries seem to have among their own threads
# are suppressed (tests/tsan.supp).
TSAN_TESTS = Audio*:Sound*:FunctionSound*:RunnerAudioTest.*:*/RunnerNoAudio*:IapStore.*:RunnerStoreTest.*:ModalHelper.*:GraphicsShaderChild.*:SupportStop.*:RunnerStopTest.*:RunnerShaderGameTest.TheTranslatorEnds*:CodeStop.*:CorvantixHelpers.*:PackgameStopTest.*:RunnerShaderGameTest.ASignalWhileAShaderTranslatesEndsTheRunner-RunnerStopTest.ASignalEndsALongBuiltinThroughTheOrdinaryShutdown
tsan: deps
	cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCX_TSAN=ON -DCX_BUILD_BENCH=OFF
	cmake --build build/tsan --target corvantix_tests
	cd build/tsan && $(HEADLESS_ENV) TSAN_OPTIONS=suppressions=$(CURDIR)/tests/tsan.supp:second_deadlock_stack=1 \
	  ./corvantix_tests --gtest_filter='$(TSAN_TESTS)'

# The fuzz targets, built with clang and libFuzzer in build/fuzz, with their seed corpora. The
# loader starts from real data files: the fixture games and the examples, packed (as source where
# their code calls builtins not registered yet), without debug-information files.
fuzzbuild: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCX_FUZZ=ON \
	  -DCX_BUILD_TESTS=OFF -DCX_BUILD_BENCH=OFF
	cmake --build build/fuzz --target fuzz_targets packgame tonegen crashreport_check
	mkdir -p build/fuzz/corpus/Loader_fuzz build/fuzz/artifacts
	for game in tests/fixtures/* examples/*; do \
	  if [ -f $$game/game.json ]; then \
	    seed=build/fuzz/corpus/Loader_fuzz/seed_$$(basename $$game).win; \
	    build/fuzz/packgame $$game -o $$seed --no-debug-info >/dev/null || \
	      build/fuzz/packgame $$game -o $$seed --source >/dev/null || exit 1; \
	  fi; \
	done
	# Hand-made loader inputs, each one that once crashed it.
	cp fuzz/seeds/Loader_fuzz/* build/fuzz/corpus/Loader_fuzz/
	# The sound target starts from short tones of each kind: the first byte picks the preparation
	# (see fuzz/Sound_fuzz.cpp), the file follows.
	mkdir -p build/fuzz/corpus/Sound_fuzz build/fuzz/tones
	build/fuzz/tonegen build/fuzz/tones/mono.wav --seconds 0.02 --rate 8000
	build/fuzz/tonegen build/fuzz/tones/stereo.wav --seconds 0.02 --rate 11025 --channels 2
	build/fuzz/tonegen build/fuzz/tones/mono.ogg --seconds 0.1 --rate 8000
	build/fuzz/tonegen build/fuzz/tones/stereo.ogg --seconds 0.1 --channels 2
	for seed in 0:mono.wav 0:stereo.wav 3:mono.wav 3:stereo.wav 1:mono.ogg 2:stereo.ogg 4:mono.ogg; do \
	  { printf "\\00$${seed%%:*}"; cat build/fuzz/tones/$${seed#*:}; } \
	    > build/fuzz/corpus/Sound_fuzz/seed_$${seed%%:*}_$${seed#*:} || exit 1; \
	done
	# The JSON target starts from texts for json_decode (first byte 0) and a secure map body (first
	# byte 1: the Base64 of { "a": 1 } with its zero byte).
	mkdir -p build/fuzz/corpus/Json_fuzz
	printf '\000{"a": [1, {"b": null}], "c": true, "n": 5000000000}' > build/fuzz/corpus/Json_fuzz/seed_object
	printf '\000 [1, 2.5, "x", null] ' > build/fuzz/corpus/Json_fuzz/seed_array
	printf '\000a", "x": "1' > build/fuzz/corpus/Json_fuzz/seed_text
	printf '\001eyAiYSI6IDEgfQA=' > build/fuzz/corpus/Json_fuzz/seed_secure
	# Streamed sounds and the files of extension packages land beside their data files: they are
	# not loader inputs.
	rm -f build/fuzz/corpus/Loader_fuzz/*.ogg build/fuzz/corpus/Loader_fuzz/*.txt

# Runs every fuzz target for FUZZ_SECONDS (default 600), growing its corpus in build/fuzz/corpus. A
# crash, a sanitizer report or undefined behaviour stops the run with a non-zero status and leaves
# the input that caused it in build/fuzz/artifacts/ (replay: build/fuzz/<target> <file>).
FUZZ_SECONDS ?= 600
FUZZ_ENV = $(HEADLESS_ENV) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
FUZZ_FLAGS = -rss_limit_mb=2048 -timeout=10 -close_fd_mask=1
fuzz: fuzzbuild
	for target in build/fuzz/*_fuzz; do \
	  name=$$(basename $$target); \
	  mkdir -p build/fuzz/corpus/$$name; \
	  $(FUZZ_ENV) $$target -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) \
	    -artifact_prefix=build/fuzz/artifacts/$$name- build/fuzz/corpus/$$name || exit 1; \
	done

# The short run CI can afford: every target for a minute.
fuzz-smoke:
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60

# What make test runs: every target for FUZZ_QUICK_SECONDS from its seeds with a fixed random seed,
# new inputs going to a scratch folder, so each run tries the same and leaves the corpus alone.
# First, a planted stack overflow and wild write in this build must be reported by the sanitizer,
# not hidden by the crash handler.
FUZZ_QUICK_SECONDS ?= 5
fuzzquick:
	@scripts/check-crash-report build/fuzz/crashreport_check
	@for target in build/fuzz/*_fuzz; do \
	  name=$$(basename $$target); \
	  rm -rf build/fuzz/quick/$$name; mkdir -p build/fuzz/quick/$$name build/fuzz/corpus/$$name; \
	  echo "fuzz: $$name for $(FUZZ_QUICK_SECONDS) s"; \
	  $(FUZZ_ENV) $$target -max_total_time=$(FUZZ_QUICK_SECONDS) -seed=1 $(FUZZ_FLAGS) \
	    -artifact_prefix=build/fuzz/artifacts/$$name- build/fuzz/quick/$$name build/fuzz/corpus/$$name \
	    >build/fuzz/quick/$$name.log 2>&1 || { tail -n 60 build/fuzz/quick/$$name.log; exit 1; }; \
	done

clean:
	rm -rf build
