# The two commands of the README. Both install what the build needs first.
PRESET ?= dev
RUN_PRESET ?= release
JOBS ?= $(shell nproc)
ARGS ?=

FUZZ_SECONDS ?= 600

SOAK_FRAMES ?= 100000
SOAK_ROUNDS ?= 100
SOAK_SESSIONS ?= 3

.PHONY: run test deps build lint bench format fuzz soak screenshots web-deps web serve-web test-web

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

# Each fuzzer for FUZZ_SECONDS over its corpus (what ctest's short runs found included); a crash stops
# the run and leaves its input in build/$(PRESET)/tests/fuzz/.
fuzz: build
	cd build/$(PRESET)/tests/fuzz && \
	./picture-png-fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=20 -malloc_limit_mb=96 \
		-artifact_prefix=picture-png- picture_png_found picture_seeds/png && \
	./picture-jpeg-fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=20 -malloc_limit_mb=96 \
		-artifact_prefix=picture-jpeg- picture_jpeg_found picture_seeds/jpeg && \
	./promo-list-fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=70000 -artifact_prefix=promo-list- \
		promo_list_found ../../../../tests/fuzz/promo_list_corpus

# Random input for SOAK_FRAMES frames in every scene under the dev build's sanitizers, then back to the
# main menu (tools/soak/soak.sh); then the bot over every level SOAK_ROUNDS times and once in each later
# session up to SOAK_SESSIONS on the same folder, the store checked against its lines
# (tools/soak/autoplay.sh).
soak: build
	tools/soak/soak.sh build/$(PRESET)/src/app/family-errands $(SOAK_FRAMES)
	tools/soak/autoplay.sh build/$(PRESET)/src/app/family-errands $(SOAK_ROUNDS) 20240611 $(SOAK_SESSIONS)

# clang-tidy reads a compile database of clang's own flags (the lint preset, configured and never built:
# the GCC builds' commands carry flags clang does not know) over the tree's own sources (not the files
# a build generates); any warning fails it.
lint: deps
	cmake --preset lint >/dev/null
	run-clang-tidy-14 -p build/lint -quiet -j $(JOBS) '^$(CURDIR)/src/.*\.cpp$$'

# The README's screenshots of every screen, into docs/screenshots/ (scripts in scripts/screenshots/),
# and the pictures of the world, into docs/world/ (docs/world/shoot.sh).
SHOT_PRESET ?= release
screenshots:
	cmake --preset $(SHOT_PRESET) >/dev/null
	cmake --build --preset $(SHOT_PRESET) -j $(JOBS) --target family-errands
	scripts/make-screenshots.sh ./build/$(SHOT_PRESET)/src/app/family-errands
	docs/world/shoot.sh ./build/$(SHOT_PRESET)/src/app/family-errands

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format-14 -i

# The browser build's toolchain and libraries, built from Debian's source packages into
# build/web-deps/prefix (scripts/install-web-deps.sh; a few minutes the first time, then nothing to do).
web-deps:
	@bash scripts/install-web-deps.sh

# The game for the browser (release): build/web/index.html, family-errands.js, .wasm and .data.
web: web-deps
	cmake --preset web >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS) --target family-errands

# Serves build/web on loopback; open the address it prints (see the README for a phone).
WEB_PORT ?= 8080
serve-web:
	@test -f build/web/index.html || { echo "no build/web yet: run make web first"; exit 1; }
	@echo "serving build/web at http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# The browser build in Debian's headless Chromium: the page loads and reaches the main menu by touch
# (smoke.mjs), and the promotion comes from a server on loopback, its picture on the icon and its store
# page in a new tab (promo.mjs), a hidden page holds level 1's countdown (pause.mjs), and two fingers
# held on "<" and "Gas" steer and drive level 5's car (drive.mjs).
# The test's npm packages go to build/web-test, outside the source tree the native build globs.
test-web: web
	mkdir -p build/web-test
	cp tests/web/package.json tests/web/package-lock.json tests/web/*.mjs build/web-test/
	cd build/web-test && npm ci --no-audit --no-fund --silent
	node build/web-test/smoke.mjs build/web
	node build/web-test/promo.mjs build/web
	node build/web-test/pause.mjs build/web
	node build/web-test/drive.mjs build/web
