# The two commands of the README. Both install what the build needs first.
PRESET ?= dev
RUN_PRESET ?= release
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test deps build lint bench format screenshots

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

run: deps
	cmake --preset $(RUN_PRESET) >/dev/null
	cmake --build --preset $(RUN_PRESET) -j $(JOBS) --target family-errands
	./build/$(RUN_PRESET)/src/app/family-errands $(ARGS)

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	for b in build/release/bench/bench_*; do $$b; done

lint: build
	run-clang-tidy-14 -p build/$(PRESET) -quiet 'src/.*\.cpp$$'

# The README's screenshots of every screen, into docs/screenshots/ (scripts in scripts/screenshots/).
SHOT_PRESET ?= release
screenshots:
	cmake --preset $(SHOT_PRESET) >/dev/null
	cmake --build --preset $(SHOT_PRESET) -j $(JOBS) --target family-errands
	scripts/make-screenshots.sh ./build/$(SHOT_PRESET)/src/app/family-errands

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format-14 -i
