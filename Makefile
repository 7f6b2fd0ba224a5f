# The two commands of the README, thin over CMake:
#   make play   install what is missing, build, assemble build/game/, start the game
#   make test   install what is missing, build with sanitizers, run every test
#               (unit, end-to-end, a short soak and 20 s of each fuzz target)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps build build-test bench clean

play: deps build
	./build/game/starmatter

test: deps build-test
	cd build-test && ctest --output-on-failure -j$(JOBS)
	scripts/run-e2e build-test/game
	scripts/soak --short build-test/game
	scripts/fuzz --seconds 20 --seed 1

deps:
	scripts/install-deps

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARMATTER_TESTS=OFF -DSTARMATTER_BENCH=OFF
	cmake --build build -j$(JOBS)

build-test:
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DSTARMATTER_SANITIZE=ON
	cmake --build build-test -j$(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTARMATTER_TESTS=OFF -DSTARMATTER_BENCH=ON
	cmake --build build-bench -j$(JOBS)
	./build-bench/starmatter_bench

clean:
	rm -rf build build-test build-bench build-fuzz
