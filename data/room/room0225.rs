# File 225: singer 2's own idle script, for the room of singer 2: the
# singer's own motion set 2 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 2
sound-load 12
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 -2 0 -7
rotation 0 0 -100 0
position 1 4 0 -10
rotation 1 0 50 0
motion 0 1 2 0
motion 1 0 0 0
expression 0 4
camera-eye 8 8 9
camera-target -2 4.5 -7
fade-in -1 0.5
wait 1
camera-eye-move 3 -4 6.8 5
motion 0 1 3 0.3
part-shape-0 0 2
part-shape-1 0 5
expression 0 9
sound-play 12
wait 2
motion 0 1 4 0.3
mouth 0 2 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 -70 0
motion 1 0 2 0.3
expression 0 16
mouth 0 8 0.2
wait 1.5
motion 0 1 5 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1
