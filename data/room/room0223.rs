# File 223: singer 0's own idle script, for the room of singer 0: the
# singer's own motion set 0 (loaded under list id 1), favourite faces, a
# hand pose and a sound, and a camera that swings in from the side.
start
model 0 -1 0
model 1 -1 1
motion-set 0 1 0
sound-load 2
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 -4 0 3
rotation 0 0 -180 0
position 1 2 0 0
rotation 1 0 90 0
motion 0 1 0 0
motion 1 0 0 0
expression 0 0
camera-eye 6 8 19
camera-target -4 4.5 3
fade-in -1 0.5
wait 1
camera-eye-move 3 -6 6.8 15
motion 0 1 1 0.3
part-shape-0 0 0
part-shape-1 0 3
expression 0 5
sound-play 2
wait 2
motion 0 1 2 0.3
mouth 0 0 0.2
blink 0 0 0.15
wait 1.5
turn 0 1 0 -150 0
motion 1 0 0 0.3
expression 0 10
mouth 0 8 0.2
wait 1.5
motion 0 1 3 0.3
part-shape-0 0 8
part-shape-1 0 8
wait 1
motion 0 0 0 0.4
wait 1
