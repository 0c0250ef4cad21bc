# File 232: the event of condition record 0, a first visit (the room's
# singer of rank 0 with another singer of rank 0). The partner walks in
# from the bed's side and says hello; the room shows it with cinema bars.
start
model 0 -1 0
model 1 -1 1
effect-group 0
sound-load 12
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 0
position 0 3 0 2
rotation 0 0 -60 0
position 1 -12 0 4
rotation 1 0 90 0
motion 0 0 0 0
motion 1 0 3 0                # walking
camera-eye 0 7 24
camera-target 0 4.5 2
fade-in -1 0.5
wait 0.5
visible 1 1
move 1 4 -3 0 3
wait 2
turn 0 0.6 0 -90 0
expression 0 10
wait 2
motion 1 0 1 0.3
turn 1 0.5 0 90 0
camera-eye -1 6.8 12          # closer on the two
camera-target 0 6 2.5
wait 1
sound-play 12
effect-on 0 1 2 0 1.5 0
expression 1 11
mouth 1 2 0.2
motion 1 0 4 0.3
wait 2
camera-eye -2 6.8 6           # the room's singer's face
camera-target 3 6.5 2
mouth 1 0 0.2
expression 0 12
mouth 0 3 0.2
blink 0 0 0.2
wait 2
effect-stop 0
mouth 0 0 0.2
camera-eye-move 3 0 8 22
camera-target 0 4.5 2.5
motion 0 0 1 0.3
motion 1 0 1 0.3
wait 3
fade-out -1 1
